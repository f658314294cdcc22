// The program only reads, proven through the whole program: a user opens each file of a
// set through the Open dialog (a rollback-journal database without a hot journal, a WAL
// database whose frames are not yet checkpointed, several tables, BLOBs, a file that is
// not a database, an empty file), opens every item of the tree, goes to the last row of
// every page and sorts every column both ways, and closes the window. Afterwards every
// file's bytes and modification time, the folder's entries and the folder's own
// modification time (so no file was even made and removed again) are as before; only
// a WAL database's -shm, SQLite's shared-memory index, may have been written.
#include "program_fixture.h"

#include "core/host.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drives the main window from one queue of steps and compares two snapshots of a scratch folder,
// taken before and after the run. Every expected file is queued as steps that open it and check
// the tree; the check puts the visits to the tree's items at the front of the queue, so one file
// is finished before the next is opened. A visit in turn queues scrolling and sorting once its
// page exists. Steps are built before that page does, so they share its window through a pointer
// filled in later. Files must be made and aged before the first snapshot.
struct TableFacts {
    std::u16string name;
    int columns;
    int rows;
};

struct FileCase {
    std::string name;
    std::vector<TableFacts> tables; // as the tree lists them
    bool reported = false;          // "Could not open db": its catalogue cannot be read
};

// What a user could see change in the folder; a -shm index is left to SQLite.
struct FolderState {
    // Holds every entry, a -shm included, so an index file that appears or vanishes still shows
    // here although its contents are not compared.
    std::vector<std::string> names;
    std::map<std::string, FileState> files;
    fs::file_time_type folderModified;
    bool operator==(const FolderState&) const = default;
};

// Matches by suffix: "wal.db-shm" is left out of the comparison, while "wal.db-wal" is still
// compared byte for byte.
bool isSharedMemoryIndex(const std::string& name) { return name.ends_with("-shm"); }

FolderState folderState(const ScratchFolder& folder)
{
    FolderState state;
    state.names = folder.entries();
    for (const std::string& name : state.names)
        if (!isSharedMemoryIndex(name))
            state.files[name] = fileState(folder.path(name));
    state.folderModified = fs::last_write_time(folder.root());
    return state;
}

// A time long past, given to every file and the folder, so that any write shows.
void ageEverything(const ScratchFolder& folder)
{
    // A write made moments after the files were created could land on nearly the same time;
    // against a time ten years back it cannot be missed.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 10);
    for (const std::string& name : folder.entries())
        fs::last_write_time(folder.path(name), past);
    fs::last_write_time(folder.root(), past);
}

// Builds one INSERT whose recursive query counts i from 1 to count, so a count of 3 inserts rows
// for i = 1, 2, 3. The select text may use i and must give the table's columns in order. A count
// below 1 would still insert one row, because the first SELECT has no condition.
std::string rows(int count, const std::string& select, const std::string& table)
{
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
           ") INSERT INTO " + table + " SELECT " + select + " FROM n;";
}

class ReadOnlyScenario : public ProgramTest {
protected:
    using Action = std::function<void(MainFrame&, Host&)>;

    // The facts returned at the end must match the SQL above them: a changed row count, column or
    // table has to be changed in both places. The order of the list is the order in which the
    // files are opened.
    std::vector<FileCase> makeFiles()
    {
        scratch.database("rollback.db", "PRAGMA journal_mode=DELETE;"
                                        "CREATE TABLE people(id INTEGER PRIMARY KEY, name TEXT, age INTEGER, note TEXT);" +
                                            rows(120, "i, 'person ' || i, (i * 37) % 90, "
                                                      "CASE WHEN i % 7 = 0 THEN NULL ELSE 'note ' || i END",
                                                 "people"));
        // 7919 shares no factor with 200, so the 200 texts all differ and are stored out of order:
        // i = 1 gives "entry 119", i = 2 gives "entry 38". Sorting this column therefore has to
        // move rows.
        scratch.walDatabase("wal.db", "CREATE TABLE entries(n INTEGER, text TEXT);" +
                                          rows(200, "i, 'entry ' || (i * 7919 % 200)", "entries") +
                                          "CREATE TABLE later(x); INSERT INTO later VALUES ('only in the wal');");
        // The tables are created in another order than the tree is expected to list them, and the
        // view and the index must not be listed at all.
        scratch.database("several.db", "CREATE TABLE numbers(n INTEGER);" + rows(150, "i", "numbers") +
                                           "CREATE TABLE words(word TEXT, length INTEGER, score REAL);" +
                                           rows(40, "'w' || (i * 13 % 40), i % 9, i / 3.0", "words") +
                                           "CREATE TABLE \"with space\"(a, b, c);"
                                           "INSERT INTO \"with space\" VALUES (1, 'x', NULL), (NULL, 2.5, x'41');"
                                           "CREATE TABLE bare(x); CREATE VIEW v AS SELECT * FROM numbers;"
                                           "CREATE INDEX words_by_word ON words(word);");
        scratch.database("blobs.db", "CREATE TABLE blobs(id INTEGER, data BLOB);"
                                     "INSERT INTO blobs VALUES (1, x'00ff00'), (2, x'414243'), (3, NULL),"
                                     "(4, zeroblob(5000)), (5, randomblob(300)), (6, x'ff');");
        std::string text;
        for (int i = 0; i < 100; ++i)
            text += "This file is text, not an SQLite database.\n";
        writeBytes(scratch.path("not-a-database.db"), text);
        // SQLite takes a file of no bytes as a database without tables, so this case expects no
        // error box, unlike the text file.
        writeBytes(scratch.path("empty.db"), "");
        return {
            {"rollback.db", {{u"people", 4, 120}}},
            {"wal.db", {{u"entries", 2, 200}, {u"later", 1, 1}}},
            {"several.db", {{u"bare", 0, 0}, {u"numbers", 1, 150}, {u"with space", 3, 2}, {u"words", 3, 40}}},
            {"blobs.db", {{u"blobs", 2, 6}}},
            {"not-a-database.db", {}, true},
            {"empty.db", {}},
        };
    }

    // One chain of steps: each runs the next action, which may put more in front.
    void runAgenda()
    {
        step([this](MainFrame& frame, Host& h) {
            // The action is taken off the queue before it runs. Were it removed afterwards, an
            // action that calls putFirst would have its own first new step removed instead.
            Action next = std::move(agenda.front());
            agenda.pop_front();
            next(frame, h);
            if (!agenda.empty())
                runAgenda();
        });
    }
    // Inserts the steps as a block, keeping their order: with C waiting, putting A and B first
    // gives A, B, C.
    void putFirst(std::vector<Action> actions) { agenda.insert(agenda.begin(), actions.begin(), actions.end()); }

    // The parameter opened is the number of Open dialogs expected so far, this one included, so it
    // starts at 1 for the first file.
    void openFile(const FileCase& file, std::size_t opened)
    {
        std::u16string path = widen(scratch.path(file.name));
        agenda.push_back([path](MainFrame&, Host& h) {
            // The answer is set before the key is pressed, so that it is ready when Ctrl+O brings
            // up the dialog.
            h.answerOpenDialog(path);
            h.pressKey('O', platform::modifierControl);
        });
        // The error box needs a step of its own between opening and checking the tree: Return
        // dismisses it, and only then does the next step look at the main window.
        if (file.reported)
            agenda.push_back([name = file.name](MainFrame& frame, Host& h) {
                SCOPED_TRACE(name);
                WCHAR caption[16] = {};
                GetWindowTextW(GetActiveWindow(), caption, 16);
                EXPECT_EQ(std::u16string(caption), u"Error");
                EXPECT_NE(GetActiveWindow(), frame.window);
                h.pressKey(VK_RETURN);
            });
        agenda.push_back([this, file, path, opened](MainFrame& frame, Host& h) {
            SCOPED_TRACE(file.name);
            EXPECT_EQ(h.openDialogRequests().size(), opened) << "the file was chosen in the Open dialog";
            HTREEITEM root = treeNext(frame, nullptr, TVGN_ROOT);
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(treeItemText(frame, root), path);
            // The file's own item is visited like a table with no rows and no columns, so its page
            // is expected to be empty.
            std::vector<Action> visits = visitItem(root, TableFacts{path, 0, 0});
            HTREEITEM item = treeNext(frame, root, TVGN_CHILD);
            for (const TableFacts& table : file.tables) {
                ASSERT_NE(item, nullptr) << "the tree lists fewer tables than the file holds";
                EXPECT_EQ(treeItemText(frame, item), table.name);
                std::vector<Action> more = visitItem(item, table);
                visits.insert(visits.end(), more.begin(), more.end());
                item = treeNext(frame, item, TVGN_NEXT);
            }
            EXPECT_EQ(item, nullptr) << "the tree lists more tables than the file holds";
            // Queued only after the whole tree has been walked. A failed ASSERT above leaves this
            // step early and drops this file's visits, which the page count at the end then shows.
            putFirst(std::move(visits));
        });
    }

    // Double-clicks the item, then on its new page: the last row, each column sorted twice.
    std::vector<Action> visitItem(HTREEITEM item, const TableFacts& table)
    {
        // Empty while the steps are being built; the step after the double click stores the page's
        // window here, and the scrolling and sorting steps read it later.
        auto page = std::make_shared<HWND>(nullptr);
        auto pagesBefore = std::make_shared<std::size_t>(0);
        std::vector<Action> actions;
        actions.push_back([this, item, pagesBefore](MainFrame& frame, Host&) {
            *pagesBefore = frame.tabWindow.pages.size();
            doubleClickTreeItem(frame, item);
        });
        actions.push_back([this, page, pagesBefore, table](MainFrame& frame, Host&) {
            SCOPED_TRACE(std::string(table.name.begin(), table.name.end()));
            ASSERT_EQ(frame.tabWindow.pages.size(), *pagesBefore + 1) << "the double click opened a page";
            *page = frame.tabWindow.pages.back()->window;
            EXPECT_TRUE(IsWindowVisible(*page));
            EXPECT_EQ(SendMessageW(*page, LVM_GETITEMCOUNT, 0, 0), table.rows);
            HWND header = reinterpret_cast<HWND>(SendMessageW(*page, LVM_GETHEADER, 0, 0));
            int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
            // A page without rows is expected to show no columns either: "bare" declares x, yet
            // its header must be empty.
            EXPECT_EQ(columns, table.rows > 0 ? table.columns : 0);
            std::vector<Action> more;
            if (table.rows > 0)
                more = toLastRow(page, table.rows);
            for (int column = 0; column < columns; ++column) {
                std::vector<Action> sorts = sortBothWays(page, column, table.rows);
                more.insert(more.end(), sorts.begin(), sorts.end());
            }
            putFirst(std::move(more));
        });
        return actions;
    }

    std::vector<Action> toLastRow(std::shared_ptr<HWND> page, int rowCount)
    {
        return {
            [page](MainFrame&, Host& h) { // the first row takes the focus
                RECT row{};
                // LVM_GETITEMRECT reads from the left field which part of the row is wanted, then
                // overwrites the whole rectangle with the answer.
                row.left = LVIR_BOUNDS;
                SendMessageW(*page, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
                h.click(*page, POINT{row.left + 6, (row.top + row.bottom) / 2});
            },
            [](MainFrame&, Host& h) { h.pressKey(VK_END); },
            [page, rowCount](MainFrame&, Host&) {
                EXPECT_EQ(GetFocus(), *page);
                // Starting at -1 makes the search include row 0. Rows count from 0, so with 120
                // rows the focus must be on 119.
                EXPECT_EQ(SendMessageW(*page, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), rowCount - 1);
                auto top = static_cast<int>(SendMessageW(*page, LVM_GETTOPINDEX, 0, 0));
                auto perPage = static_cast<int>(SendMessageW(*page, LVM_GETCOUNTPERPAGE, 0, 0));
                // The per-page count covers only rows that fit completely. If 20 fit, 120 rows
                // need a top row of at least 100.
                EXPECT_GE(top + perPage, rowCount) << "the last row is in view";
                EXPECT_NE(cellTextOf(*page, rowCount - 1, 0), u"error");
            },
        };
    }

    // Ascending then descending: the descending order's ends are the ascending order's,
    // swapped, and the header's image says the direction.
    std::vector<Action> sortBothWays(std::shared_ptr<HWND> page, int column, int rowCount)
    {
        // Filled by the check after the first click and read by the check after the second, hence
        // shared between the two steps.
        auto ascendingEnds = std::make_shared<std::pair<std::u16string, std::u16string>>();
        // The heading's rectangle is fetched at the moment of the click, in the header's own
        // coordinates, which is why the click goes to the header and not to the list.
        auto clickHeading = [page, column](MainFrame&, Host& h) {
            HWND header = reinterpret_cast<HWND>(SendMessageW(*page, LVM_GETHEADER, 0, 0));
            RECT heading{};
            SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&heading));
            h.click(header, POINT{(heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2});
        };
        auto headingImage = [page, column] {
            HWND header = reinterpret_cast<HWND>(SendMessageW(*page, LVM_GETHEADER, 0, 0));
            HDITEMW item{};
            item.mask = HDI_IMAGE;
            SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
            return item.iImage;
        };
        return {
            clickHeading,
            [=](MainFrame&, Host&) {
                SCOPED_TRACE(column);
                EXPECT_EQ(headingImage(), 0) << "ascending";
                *ascendingEnds = {cellTextOf(*page, 0, column), cellTextOf(*page, rowCount - 1, column)};
            },
            clickHeading,
            [=](MainFrame&, Host&) {
                SCOPED_TRACE(column);
                EXPECT_EQ(headingImage(), 1) << "descending";
                // Ties do no harm, since only this column's text is compared. In "people" two rows
                // have the highest age, 89, but either one shows the same text: ascending ends 0
                // and 89 become 89 and 0.
                EXPECT_EQ(cellTextOf(*page, 0, column), ascendingEnds->second);
                EXPECT_EQ(cellTextOf(*page, rowCount - 1, column), ascendingEnds->first);
            },
        };
    }

    // The front is the next step to run. Whole files are added at the back, follow-up steps at the
    // front.
    std::deque<Action> agenda;
};

} // namespace

TEST_F(ReadOnlyScenario, OpeningBrowsingScrollingAndSortingEveryFileChangesNoFileAndLeavesNoFileBehind)
{
    std::vector<FileCase> files = makeFiles();
    ASSERT_FALSE(fs::exists(scratch.path("rollback.db-journal"))) << "no hot journal";
    // Without frames waiting in the WAL, closing the database would have nothing to copy into the
    // main file, and this case would prove nothing.
    ASSERT_GT(fs::file_size(scratch.path("wal.db-wal")), 0u) << "the WAL still holds frames";
    ageEverything(scratch);
    const FolderState before = folderState(scratch);

    for (std::size_t i = 0; i < files.size(); ++i)
        openFile(files[i], i + 1);
    // With the files above this is 6 file items and 8 tables, so 14 pages; pages of earlier files
    // must stay open while later ones are browsed.
    std::size_t items = files.size(); // each file's own item, and its tables
    for (const FileCase& file : files)
        items += file.tables.size();
    // Added after all the files, so it runs last, once every visit put in front of it is done.
    agenda.push_back([items](MainFrame& frame, Host&) {
        EXPECT_EQ(frame.tabWindow.pages.size(), items) << "a page for every tree item";
        platform::HostEvents::closeRequested(frame.window);
    });
    runAgenda();
    EXPECT_EQ(runProgram(), 1);
    // A run that ended early would leave the files unchanged too, so leftover steps must fail the
    // test.
    EXPECT_TRUE(agenda.empty()) << agenda.size() << " steps were not reached";

    // Taken after the program has returned, so that anything written while it closes its databases
    // is included.
    const FolderState after = folderState(scratch);
    EXPECT_EQ(after.names, before.names);
    // Going through the earlier files is enough, because a new file already fails the comparison
    // of names.
    for (const auto& [name, state] : before.files) {
        SCOPED_TRACE(name);
        auto found = after.files.find(name);
        ASSERT_TRUE(found != after.files.end()) << "the file is gone";
        EXPECT_TRUE(found->second.bytes == state.bytes) << "the bytes changed";
        EXPECT_TRUE(found->second.modified == state.modified) << "the modification time changed";
    }
    EXPECT_TRUE(after.folderModified == before.folderModified) << "an entry was made or removed in the folder";
}
