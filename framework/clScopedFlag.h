// A flag set for the life of the object, then put back: "animation" during an undo, "prompt" while
// an end-of-game dialog runs (its deal buttons never ask to resign), and the busy flags of Undo,
// Redo and AutoMove, which wait for animations or run dialogs from inside, so the event loop can
// deliver a second command while the first runs.
#pragma once

class clScopedFlag {
public:
    clScopedFlag(bool& flag, bool value)
        : fFlag(flag)
        , fSaved(flag)
    {
        fFlag = value;
    }
    ~clScopedFlag() { fFlag = fSaved; }
    clScopedFlag(const clScopedFlag&) = delete;
    clScopedFlag& operator=(const clScopedFlag&) = delete;

private:
    bool& fFlag;
    bool fSaved;
};
