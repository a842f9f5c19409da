// Memory the program freed, handed back to the system.
#pragma once

namespace platform {

// Returns the free memory at the top and in the middle of the heap to the system. The C library
// keeps freed pictures in its heap (after a large block is freed it serves blocks of that size
// from the heap, not from their own mappings), so the start-up's and a closed game's pictures
// stay resident until this is called.
void ReturnFreedMemory();

// The same half a second from now, once the windows just shown have had their first paint (on
// X11 it follows the window's exposure, after the loop has waited) and the ones just closed are
// deleted. One call, not a periodic one: the idle program does nothing here.
void ReturnFreedMemorySoon();

} // namespace platform
