// What the platform does for a program before its wWinMain runs, on any host, as the
// system's libraries do when they are loaded with a program: user32's own classes
// (Button, Static, the dialog class) are registered, and the common controls of
// version 6 (which the program's manifest asks for) register every class of theirs, so
// a program may create a tree or list view without naming its class to InitCommonControlsEx.
#pragma once

namespace platform {

void loadProgramLibraries();

} // namespace platform
