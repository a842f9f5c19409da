#include "framework/clDealGame.h"

void clDealGame::New()
{
    DealCommands().New();
}

void clDealGame::Select()
{
    DealCommands().Select();
}

void clDealGame::Next()
{
    DealCommands().Next();
}

void clDealGame::Previous()
{
    DealCommands().Previous();
}

void clDealGame::Restart()
{
    DealCommands().Restart();
}

void clDealGame::Open()
{
    DealCommands().Open();
}

void clDealGame::OpenFile(const char* path)
{
    DealCommands().OpenFile(path);
}

bool clDealGame::GiveUp()
{
    // A game not yet built has nothing in progress.
    const clDealCommands commands = DealCommands();
    return !commands.ready || commands.Resign();
}

void clDealGame::RunDealChoice(clGameChoices::Choice choice, u32 number)
{
    switch (choice) {
    case clGameChoices::kNew:
        New();
        break;
    case clGameChoices::kNext:
        Next();
        break;
    case clGameChoices::kPrevious:
        Previous();
        break;
    case clGameChoices::kRestart:
        Restart();
        break;
    case clGameChoices::kPlayNumber:
        DealCommands().deal(number);
        break;
    case clGameChoices::kHandled:
        break;
    default:
        DealCommands().LeaveForList();
        break;
    }
}
