// The slot that holds the menu layer's services (see menu_services.h).
#include "core/menu_services.h"

namespace platform {

namespace {

MenuServices& slot()
{
    static MenuServices services;
    return services;
}

} // namespace

void setMenuServices(const MenuServices& services) { slot() = services; }

const MenuServices& menuServices() { return slot(); }

} // namespace platform
