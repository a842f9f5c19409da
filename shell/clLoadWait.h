// A long load that keeps the windows alive: the work runs on a worker thread, and once it takes
// longer than a moment the main thread runs its loop as a wait for animations does (the windows draw,
// deferred calls wait), with the busy cursor up. Clicks and keys wait until the work is done and are then
// handled, those on the list, the menus and the other windows as the player made them; those aimed at the
// play field are dropped, since they were aimed at the board as it stood before the load.
#pragma once

#include <functional>

class QWidget;

// Runs work (which must touch no window and no sprite) and answers what it answers; an exception
// it throws is thrown here. field: the play window, whose input made during the work is dropped.
const char* RunLoadWhileDrawing(const std::function<const char*()>& work, QWidget* field);
