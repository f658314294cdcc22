// GetOpenFileNameW on the headless host, whose answers the test scripts: what the host
// is asked, the path written back with its offsets and title, the buffer limits, the
// default extension, the existence flags, the structure checks, and the owner disabled
// while it runs and active again, with its focus, afterwards.
#include "dialog_test_support.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace dialogtest {
namespace {

// Scripts the host's answers to the Open dialog and checks what GetOpenFileNameW makes of them. A
// test creates files, or only names them, in a temporary folder, queues an answer for each call
// that should reach the dialog, fills a request with frameRequest and makes the call. It then
// compares the buffers, CommDlgExtendedError and the requests the host recorded. The request
// points into the fixture's own buffers, so a path written by one call is still there for the next
// call in the same test.
constexpr DWORD frameFlags = 0x00880026; // the frame's Open: OVERWRITEPROMPT | HIDEREADONLY | EXPLORER | ENABLEHOOK | ENABLESIZING

class OpenFileName : public DialogTest {
protected:
    OpenFileName()
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which the destructor removes with all its files.
        folder = std::filesystem::temp_directory_path() / ("quorbelix-open-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~OpenFileName() override { std::filesystem::remove_all(folder); }

    std::u16string made(const std::string& name)
    {
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // its path is handed out.
        std::ofstream(folder / name) << "x";
        return (folder / name).u16string();
    }
    // Only builds the path and neither creates nor checks anything, so it also serves to spell the
    // expected path of a file that does exist.
    std::u16string absent(const std::string& name) { return (folder / name).u16string(); }

    // The frame's request: 260 and 256 units, its filter, its flags and "Open db".
    OPENFILENAMEW frameRequest(HWND owner)
    {
        OPENFILENAMEW request{};
        request.lStructSize = sizeof(request);
        request.hwndOwner = owner;
        // The literal's own terminator supplies the second zero that ends the list.
        request.lpstrFilter = u"db files (*.db)\0*.db\0";
        request.lpstrFile = file;
        // This and nMaxFileTitle repeat the sizes of the file and title arrays in units; change
        // them together.
        request.nMaxFile = 260;
        request.lpstrFileTitle = title;
        request.nMaxFileTitle = 256;
        request.Flags = frameFlags;
        request.lpstrDefExt = u"Open db";
        return request;
    }

    std::filesystem::path folder;
    // Starts all zero, which means no initial path. Text put here before the call is taken as one
    // and decides the starting folder.
    WCHAR file[260] = {};
    WCHAR title[256] = {};
};

TEST_F(OpenFileName, WritesTheScriptedPathItsOffsetsAndItsTitle)
{
    HWND owner = createOwner();
    std::u16string path = made("caf\xc3\xa9.db");
    host.answerOpenDialog(path, 0);
    OPENFILENAMEW request = frameRequest(owner);
    ASSERT_TRUE(GetOpenFileNameW(&request));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::u16string(file), path);
    EXPECT_EQ(std::u16string(title), u"caf\u00e9.db");
    // Offsets count UTF-16 units, not bytes: the accented letter is two bytes in the name given to
    // made but one unit here, so the file name is 7 units long.
    EXPECT_EQ(request.nFileOffset, path.size() - 7);
    EXPECT_EQ(std::u16string(file + request.nFileExtension), u"db");
    // The host counts filters from 0 and the structure from 1, so the scripted 0 comes back as 1.
    EXPECT_EQ(request.nFilterIndex, 1u);
    EXPECT_TRUE(request.Flags & OFN_EXTENSIONDIFFERENT); // "db" is not "Ope"
    ASSERT_EQ(host.openDialogRequests().size(), 1u);
    const auto& asked = host.openDialogRequests()[0];
    EXPECT_EQ(asked.owner, owner);
    EXPECT_TRUE(asked.request.title.empty()); // the host's own title
    ASSERT_EQ(asked.request.filters.size(), 1u);
    EXPECT_EQ(asked.request.filters[0].name, u"db files (*.db)");
    EXPECT_EQ(asked.request.filters[0].patterns, std::vector<std::u16string>{u"*.db"});
    // An answer given at once leaves nothing behind in the queue.
    MSG left{};
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
        EXPECT_NE(left.message, static_cast<UINT>(WM_NULL));
        DispatchMessageW(&left); // validates what a paint asked for
    }
}

TEST_F(OpenFileName, DisablesTheOwnerMeanwhileAndGivesBackActivationAndFocus)
{
    HWND owner = createOwner();
    HWND other = createOwner(RECT{800, 100, 1000, 300});
    HWND field = createChildOf(owner, u"Button", u"field", WS_TABSTOP, RECT{10, 10, 100, 40}, 5);
    SetFocus(field);
    HWND ownerChild = field;
    host.answerOpenDialog(made("a.db"));
    // The request names the button, not the window, as its owner; the call has to disable and
    // restore the top-level window above it.
    OPENFILENAMEW request = frameRequest(ownerChild);
    SetActiveWindow(other); // the chooser takes activation from the owner on a display
    SetFocus(field);
    ASSERT_TRUE(GetOpenFileNameW(&request));
    // The host noted this state when it was asked. It cannot be read afterwards, because the owner
    // is enabled again by then.
    EXPECT_FALSE(host.openDialogRequests().at(0).ownerEnabled);
    EXPECT_EQ(host.openDialogRequests().at(0).owner, owner); // the top-level of the child given
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), field);
}

TEST_F(OpenFileName, ACancelReturnsFalseWithNoErrorAndLeavesTheBuffersAlone)
{
    HWND owner = createOwner();
    // An empty answer is the user's cancel. It returns FALSE like a failure, and only the error
    // code of 0 tells the two apart.
    host.answerOpenDialog(std::nullopt);
    OPENFILENAMEW request = frameRequest(owner);
    std::u16string before = u"untouched";
    // copy adds no terminator; the zeros already in the buffer end the string.
    before.copy(file, before.size());
    EXPECT_FALSE(GetOpenFileNameW(&request));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(std::u16string(file), before);
    EXPECT_EQ(title[0], 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(OpenFileName, APathThatDoesNotFitFailsWithBufferTooSmallAndTheSizeItNeeds)
{
    HWND owner = createOwner();
    std::u16string path = made("fits.db");
    // The terminator counts towards the size, so a path of 30 units needs 31: a buffer of 30 fails
    // and one of 31 just fits.
    const auto exact = static_cast<DWORD>(path.size() + 1);
    for (DWORD size : {exact - 1, exact}) {
        host.answerOpenDialog(path);
        // The filler shows which units the call wrote.
        std::vector<WCHAR> buffer(size, u'z');
        OPENFILENAMEW request = frameRequest(owner);
        request.lpstrFile = buffer.data();
        request.nMaxFile = size;
        BOOL result = GetOpenFileNameW(&request);
        if (size < exact) {
            EXPECT_FALSE(result);
            EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
            // On failure the first unit carries the size needed, not a character of the path.
            EXPECT_EQ(buffer[0], static_cast<WCHAR>(exact));
            EXPECT_EQ(buffer[1], u'z'); // nothing else written
        } else {
            EXPECT_TRUE(result);
            EXPECT_EQ(std::u16string(buffer.data()), path);
        }
    }
}

TEST_F(OpenFileName, TheTitleIsCutToItsBuffer)
{
    HWND owner = createOwner();
    host.answerOpenDialog(made("longname.db"));
    OPENFILENAMEW request = frameRequest(owner);
    // Filled with letters, so the comparison below holds only if the call writes its own
    // terminator. Five units leave room for four letters, and the cut does not make the call fail.
    WCHAR small[5] = {u'q', u'q', u'q', u'q', u'q'};
    request.lpstrFileTitle = small;
    request.nMaxFileTitle = 5;
    ASSERT_TRUE(GetOpenFileNameW(&request));
    EXPECT_EQ(std::u16string(small), u"long");
}

struct Extension {
    const char* name;
    std::string file;
    bool exists;
    // Empty stands for no default extension and is passed as a null pointer.
    std::u16string defaultExtension;
    std::string expected; // the name written back
};

class OpenFileNameExtension : public OpenFileName, public ::testing::WithParamInterface<Extension> {};

TEST_P(OpenFileNameExtension, IsAddedOnlyToANameWithoutOneThatNamesNoFile)
{
    const Extension& c = GetParam();
    HWND owner = createOwner();
    // The same kind of answer either way; the only difference is whether a file of that name is on
    // disk when the call looks for it.
    host.answerOpenDialog(c.exists ? made(c.file) : absent(c.file));
    OPENFILENAMEW request = frameRequest(owner);
    request.lpstrDefExt = c.defaultExtension.empty() ? nullptr : c.defaultExtension.c_str();
    ASSERT_TRUE(GetOpenFileNameW(&request));
    EXPECT_EQ(std::u16string(file), absent(c.expected));
}

// The name "typed" with "Open db" becomes "typed.Ope", since only the first three units are used.
// "README" has no extension either, but it names an existing file and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Names, OpenFileNameExtension,
    ::testing::Values(Extension{"FirstThreeUnitsOfTheFramesText", "typed", false, u"Open db", "typed.Ope"},
                      Extension{"AShortOne", "typed", false, u"db", "typed.db"},
                      Extension{"NotToANameWithAnExtension", "typed.sqlite", false, u"db", "typed.sqlite"},
                      Extension{"NotToAFileThatExists", "README", true, u"db", "README"},
                      Extension{"NoneGiven", "typed", false, u"", "typed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenFileName, TheExistenceFlagsRefuseWhatIsMissingAsACancel)
{
    HWND owner = createOwner();
    struct Case {
        DWORD flags;
        std::u16string path;
        bool accepted;
    };
    // The files are created while this array is built, before the first call. OFN_PATHMUSTEXIST
    // asks only for the folder, so "new.db" passes although no such file exists.
    const Case cases[] = {
        {OFN_FILEMUSTEXIST, absent("missing.db"), false},
        {OFN_FILEMUSTEXIST, made("here.db"), true},
        {OFN_PATHMUSTEXIST, absent("no-such-folder/x.db"), false},
        {OFN_PATHMUSTEXIST, absent("new.db"), true},
        {0, absent("no-such-folder/x.db"), true},
    };
    for (const Case& c : cases) {
        host.answerOpenDialog(c.path);
        OPENFILENAMEW request = frameRequest(owner);
        request.Flags = c.flags;
        // Without this the frame's default extension would be added to names, and the flags would
        // not be tested alone.
        request.lpstrDefExt = nullptr;
        // Clears the path an accepted case left behind; otherwise a refused case after it would
        // look accepted in the last check.
        file[0] = 0;
        EXPECT_EQ(GetOpenFileNameW(&request) != FALSE, c.accepted);
        // A refusal by these flags reports no error, just like a cancel.
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(file[0] != 0, c.accepted);
    }
}

TEST_F(OpenFileName, TheFilterIndexChoosesTheFirstFilterAndReportsTheOneInUse)
{
    HWND owner = createOwner();
    OPENFILENAMEW request = frameRequest(owner);
    request.lpstrFilter = u"A\0*.a\0B\0*.b\0C\0*.c\0";
    request.lpstrTitle = u"Pick";
    request.lpstrInitialDir = u"/tmp";
    // The index counts from 1: 2 selects the second filter, passed to the host as 1, while 0 and
    // the out-of-range 9 both fall back to the first.
    for (DWORD index : {0u, 2u, 9u}) {
        host.answerOpenDialog(made("x.c"), 2);
        // Set on every pass because the call overwrites it with the filter in use, here the host's
        // 2 reported as 3.
        request.nFilterIndex = index;
        ASSERT_TRUE(GetOpenFileNameW(&request));
        EXPECT_EQ(request.nFilterIndex, 3u);
    }
    const auto& asked = host.openDialogRequests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].request.selectedFilter, 0u);
    EXPECT_EQ(asked[1].request.selectedFilter, 1u);
    EXPECT_EQ(asked[2].request.selectedFilter, 0u);
    EXPECT_EQ(asked[0].request.title, u"Pick");
    EXPECT_EQ(asked[0].request.initialDirectory, u"/tmp");
    EXPECT_EQ(asked[0].request.filters.size(), 3u);
}

TEST_F(OpenFileName, TheFolderOfAnInitialPathIsWhereTheDialogStarts)
{
    HWND owner = createOwner();
    OPENFILENAMEW request = frameRequest(owner);
    std::u16string initial = u"/var/data/start.db";
    initial.copy(file, initial.size());
    host.answerOpenDialog(std::nullopt);
    EXPECT_FALSE(GetOpenFileNameW(&request));
    // The folder is everything up to and including the last slash; the file name is dropped.
    EXPECT_EQ(host.openDialogRequests().at(0).request.initialDirectory, u"/var/data/");
}

TEST_F(OpenFileName, ABadStructureFailsBeforeAnyDialogWithItsError)
{
    HWND owner = createOwner();
    OPENFILENAMEW request = frameRequest(owner);
    request.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameW(&request));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    // Filled afresh before each case, so that only one field is wrong at a time.
    request = frameRequest(owner);
    request.lpstrFile = nullptr;
    EXPECT_FALSE(GetOpenFileNameW(&request));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    request = frameRequest(owner);
    request.nMaxFile = 0;
    EXPECT_FALSE(GetOpenFileNameW(&request));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    EXPECT_FALSE(GetOpenFileNameW(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    // None of the four failing calls got as far as asking the host, which is why no answer was
    // queued for them.
    EXPECT_TRUE(host.openDialogRequests().empty());
    // The older, shorter structure is accepted.
    request = frameRequest(owner);
    request.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    host.answerOpenDialog(made("old.db"));
    EXPECT_TRUE(GetOpenFileNameW(&request));
}

} // namespace
} // namespace dialogtest
