// The program's resources on Windows: the linker puts them into the executable from
// the .res file the resource writer makes of the same tables, so the module holds
// them from the start and nothing is left to register.
#include "res/program_resources.h"

void registerProgramResources(HINSTANCE) {}
