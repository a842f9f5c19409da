// A flag set for the life of the object, then put back: "animation" during an undo, "prompt" while
// an end-of-game dialog runs (its deal buttons never ask to resign), and the busy flags of Undo and
// Redo, which run dialogs from inside.
#pragma once

class ScopedFlag {
public:
    ScopedFlag(bool& flag, bool value)
        : fFlag(flag)
        , fSaved(flag)
    {
        fFlag = value;
    }
    ~ScopedFlag() { fFlag = fSaved; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& fFlag;
    bool fSaved;
};
