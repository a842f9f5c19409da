// What the solitaire games need of the interface hub and the dialogs, which are built above this
// layer and install these at start-up. A missing hook does nothing and answers "no".
#pragma once

#include "framework/clGameHooks.h"
#include "library/core/clTypes.h"

#include <functional>

class clSolitaire;

// The state of the game's menu items and bar buttons.
struct clSolitaireMenuState : clGameMenuState {
    bool autoMove = false;
    bool autoPlay = false;
};

struct clSolitaireHooks : clGameHooks<clSolitaire> {
    std::function<void(const char* text)> setStatusText;
    std::function<void(u32 pane, const char* text)> setPaneText;
    // The play window's panes: all removed, one added sized for its sample text, the clock.
    std::function<void()> clearStatusPanes;
    std::function<void(const char* sample)> addStatusPane;
    std::function<void()> addClockPane;
    std::function<void(const clSolitaireMenuState& state)> updateMenus;
    std::function<void()> refreshWindows;
    // The play window is hidden while a game sets up and shown, at the field's size, once dealt.
    std::function<void()> hidePlayWindow;
    std::function<void()> showPlayWindow;
    // The victory dialog: the button the player pressed, the deal number back for "Play #n".
    std::function<Choice(clSolitaire& game, u32* number)> victory;
    std::function<void(clSolitaire& game, bool autoPlayBox)> options;
    std::function<void(const char* anchor)> openHelp;
    std::function<void(const char* name, const char* path)> requestLaunch;
    std::function<void()> closeGameWindow;
    std::function<bool()> isCommandKeyDown;
    // A message sheet on the play window.
    std::function<void(const char* text)> showMessage;
    // Hides or shows again an item of the main menu, found by the menu's and the item's titles.
    std::function<void(const char* menu, const char* item, bool hidden)> hideMenuItem;
};

void SetSolitaireHooks(clSolitaireHooks hooks);
const clSolitaireHooks& SolitaireHooks();
