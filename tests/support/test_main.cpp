// The main of every GoogleTest program: the same environment whether a test runs
// under ctest or straight from a shell — the project's font configuration (so text
// renders the same everywhere), a folder for the pictures tests write, and GTK and
// accessibility kept quiet. A variable already set by the caller wins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

void setDefault(const char* name, const char* value)
{
#ifdef _WIN32
    if (std::getenv(name) == nullptr)
        _putenv_s(name, value);
#else
    setenv(name, value, 0);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    setDefault("FONTCONFIG_FILE", QUORBELIX_SOURCE_DIR "/tests/fonts.conf");
    setDefault("QUORBELIX_TEST_OUTPUT", QUORBELIX_BINARY_DIR "/test-output");
    setDefault("GSETTINGS_BACKEND", "memory");
    setDefault("NO_AT_BRIDGE", "1");
    std::error_code ignored;
    std::filesystem::create_directories(std::getenv("QUORBELIX_TEST_OUTPUT"), ignored);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
