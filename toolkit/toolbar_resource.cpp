// The toolbar resource reader; see toolbar_resource.h. The layout: version, image
// width, image height, item count, then one WORD per item.
#include "toolkit/toolbar_resource.h"

#include <cstring>

namespace {

constexpr WORD toolbarResourceVersion = 1;
constexpr std::size_t headerWords = 4;

} // namespace

bool readToolbarResource(HINSTANCE instance, UINT resourceId, ToolbarResource& resource)
{
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(toolbarResourceType));
    if (found == nullptr)
        return false;
    DWORD size = SizeofResource(instance, found);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    if (bytes == nullptr || size < headerWords * sizeof(WORD))
        return false;
    WORD header[headerWords];
    std::memcpy(header, bytes, sizeof header);
    std::size_t count = header[3];
    if (header[0] != toolbarResourceVersion || size < (headerWords + count) * sizeof(WORD))
        return false;
    resource.imageWidth = header[1];
    resource.imageHeight = header[2];
    resource.items.resize(count);
    if (count > 0)
        std::memcpy(resource.items.data(), bytes + sizeof header, count * sizeof(WORD));
    return true;
}
