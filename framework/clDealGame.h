// A game whose deals run through the shared deal session: New, Select, Next, Previous, Restart,
// Open… and a file handed over are written once here, from the deal commands the family builds.
#pragma once

#include "framework/clDealCommands.h"
#include "framework/clGame.h"
#include "framework/clGameHooks.h"

class clDealGame : public clGame {
public:
    void New() override;
    void Select() override;
    void Next() override;
    void Previous() override;
    void Restart() override;
    void Open() override;
    void OpenFile(const char* path) override;
    bool GiveUp() override;

protected:
    // The answer of the dialog of a finished game: its deal buttons deal here, OK and Cancel leave
    // for the list (LeaveForList), a command the dialog ran itself stands.
    void RunDealChoice(clGameChoices::Choice choice, u32 number);
    // The commands as the player's settings and this game's state say at the moment of the call.
    virtual clDealCommands DealCommands() = 0;
};
