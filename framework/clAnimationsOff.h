// Sprites placed while one of these lives get no animations, not even the instant ones that
// would hold the field for a frame of their own: a refresh (a resize, a new tile set) places
// every tile at once. The setting before it comes back after it.
#pragma once

#include "framework/clSprite.h"

class clAnimationsOff {
public:
    clAnimationsOff()
        : fWasOff(IsAnimationDisabled())
    {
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
