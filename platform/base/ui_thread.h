// The one UI thread: the thread that ran the program's static initialisation (the
// main thread). Every layer's API edge asks here before it touches its state.
// What must hold: the answer never changes during the process's life.
#pragma once

namespace platform {

// True on the UI thread; on any other thread sets ERROR_ACCESS_DENIED and returns false.
bool onUiThread();

} // namespace platform
