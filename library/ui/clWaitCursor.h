// A scoped marker around long work, and the two cursor helpers.
#pragma once

// The work it guards runs on the main thread without turning the event loop, so no busy
// cursor would ever be drawn: the marker does nothing here but name the guarded span.
class clWaitCursor {
public:
    clWaitCursor() = default;
    ~clWaitCursor() = default;
    clWaitCursor(const clWaitCursor&) = delete;
    clWaitCursor& operator=(const clWaitCursor&) = delete;

    void Begin() { }
};

// Clears any cursor the program set, leaving the arrow.
void SetArrowCursor();
// The pointing hand, until SetArrowCursor.
void SetPointingCursor();
