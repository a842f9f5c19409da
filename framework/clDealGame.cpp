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

void clDealGame::RunDealChoice(clGameChoices::Choice choice, u32 number)
{
    switch (choice) {
    case clGameChoices::kNew:
        return New();
    case clGameChoices::kNext:
        return Next();
    case clGameChoices::kPrevious:
        return Previous();
    case clGameChoices::kRestart:
        return Restart();
    case clGameChoices::kPlayNumber:
        return DealCommands().deal(number);
    case clGameChoices::kHandled:
        return;
    default:
        return DealCommands().LeaveForList();
    }
}
