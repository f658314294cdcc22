// user32's own window classes of the dialog layer: Button, Static and the dialog
// class #32770. They exist before a program starts (the program entry registers
// them) and are registered again on any dialog call that finds them missing.
#pragma once

namespace platform::dialogs {

// Registers Button, Static and #32770 unless they are registered.
void registerDialogClasses();

} // namespace platform::dialogs
