// Registration of the common control classes. Each control file defines its own
// function; InitCommonControlsEx registers every class once, whatever flags it is
// given, as the version 6 controls are all available once loaded.
#pragma once

namespace platform::controls {

void registerHeaderClass();
void registerListViewClass();
void registerTreeViewClass();
void registerTabControlClass();
void registerStatusBarClass();

// Registers every class above that is not registered yet.
void registerCommonControlClasses();

} // namespace platform::controls
