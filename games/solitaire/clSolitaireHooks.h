// What only the solitaire games ask of the layers above, beside the shell services: their menus,
// the play window around a deal and their options sheet, installed at start-up. A missing hook
// does nothing.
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

struct clSolitaireHooks : clGameChoices {
    std::function<void(const clSolitaireMenuState& state)> updateMenus;
    // The family's menu bar with its help menu, and the tile-set menu and tile set it plays with.
    std::function<void()> installMenus;
    // The play window is hidden while a game sets up and shown, at the field's size, once dealt.
    std::function<void()> hidePlayWindow;
    std::function<void()> showPlayWindow;
    std::function<void(clSolitaire& game, bool autoPlayBox)> options;
};

void SetSolitaireHooks(clSolitaireHooks hooks);
const clSolitaireHooks& SolitaireHooks();
