// The game list: the first screen, itself a game. This is its bare start: it shows the list
// window and resolves launches by name; groups, columns and the preview come later.
#pragma once

#include "framework/clGame.h"

#include <functional>

class clGameInfo;

class clGameList : public clGame {
public:
    // Starts the entry's game in place of the list; installed by whoever knows the factories.
    // Answers whether the game started.
    using GameStarter = std::function<bool(clGameList* list, const clGameInfo& entry)>;
    static void SetGameStarter(GameStarter starter);

    bool Initialize() override;
    void Terminate() override;
    bool IsGameList() override { return true; }
    bool LaunchGame(const char* name) override;
    void RefreshList() override;

    // The search field's text the list is filtered by; null or empty clears it.
    static void SetFilter(const char* text);
    static const char* Filter();

    // The entry a launch by name starts: the first whose list name equals the name, ignoring
    // case. Built-in games keep their names; a layout titled like a built-in game's name or
    // key is listed as "<title> (layout)", so a saved game of one never starts the other.
    static const clGameInfo* FindLaunchEntry(const char* name);
    // The name the list shows for an entry.
    static QString ListName(const clGameInfo& entry);
};
