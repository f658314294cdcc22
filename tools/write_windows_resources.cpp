// Writes the program's resources for the Windows build: the .res file, and the same
// resources as a resource script of raw data files (<output>.rc and <output>.data/),
// which windres compiles into the object the link takes.
// Usage: write_windows_resources <output.res> [processor architecture of the target]
#include "res/program_resources.h"
#include "windows_resource_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

bool writeFile(const std::filesystem::path& path, const char* bytes, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes, static_cast<std::streamsize>(size));
    if (!out)
        std::fprintf(stderr, "write_windows_resources: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: write_windows_resources <output.res> [architecture, e.g. amd64]\n");
        return 2;
    }
    HMODULE module = GetModuleHandleW(nullptr);
    registerProgramResources(module);
    std::vector<WindowsResource> resources = windowsResources(module, argc == 3 ? argv[2] : "");
    std::filesystem::path output = std::filesystem::absolute(argv[1]);
    std::vector<std::uint8_t> file = windowsResourceFile(resources);
    if (!writeFile(output, reinterpret_cast<const char*>(file.data()), file.size()))
        return 1;
    std::filesystem::path data = output;
    data.replace_extension(".data");
    std::filesystem::create_directories(data);
    for (const WindowsResource& resource : resources)
        if (!writeFile(data / windowsResourceDataName(resource), resource.bytes.data(), resource.bytes.size()))
            return 1;
    std::string script = windowsResourceScript(resources, data.string());
    std::filesystem::path scriptPath = output;
    scriptPath.replace_extension(".rc");
    return writeFile(scriptPath, script.data(), script.size()) ? 0 : 1;
}
