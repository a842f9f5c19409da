// Sprites placed while one of these lives get no animations, not even the instant ones that
// would hold the field for a frame of their own: a refresh (a resize, a new tile set) places
// every tile at once, and an undo the player wants unanimated. With `off` false it does nothing.
// The setting before it comes back after it.
#pragma once

#include "framework/clSprite.h"

class clAnimationsOff {
public:
    explicit clAnimationsOff(bool off = true)
        : fWasOff(!off || IsAnimationDisabled())
    {
        if (off)
            DisableAnimation();
    }
    ~clAnimationsOff()
    {
        if (!fWasOff)
            EnableAnimation();
    }
    clAnimationsOff(const clAnimationsOff&) = delete;
    clAnimationsOff& operator=(const clAnimationsOff&) = delete;

private:
    bool fWasOff;
};
