// The Open dialog helper's protocol: a request survives the trip through the helper's
// arguments whatever bytes its texts hold, and only a whole answer is taken for a file
// chosen; a helper that wrote less (it crashed, or was ended) has cancelled.
#include "host/gtk/open_dialog_process.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gtk;

TEST(GtkOpenDialogProcess, ARequestSurvivesTheHelpersArguments)
{
    OpenDialogRequest request;
    request.title = "Open\tdb\nnow";
    request.filters = {{"db files (*.db)", {"*.db", "*.sqlite"}}, {"", {}}, {"caf\xC3\xA9", {"*.x"}}};
    request.selectedFilter = 2;
    request.initialFolder = "/tmp/\xFF\xFEnot utf-8/-- --display";
    request.workArea = RECT{-10, 0, 1590, 1170};
    std::vector<std::string> fields = requestArguments(0x1a00003, request);
    std::vector<char*> arguments;
    for (std::string& field : fields)
        arguments.push_back(field.data());

    OpenDialogRequest back;
    ASSERT_TRUE(parseRequest(static_cast<int>(arguments.size()), arguments.data(), back));
    EXPECT_EQ(back.title, request.title);
    EXPECT_EQ(back.initialFolder, request.initialFolder);
    EXPECT_EQ(back.selectedFilter, 2u);
    EXPECT_EQ(back.workArea.left, -10);
    EXPECT_EQ(back.workArea.bottom, 1170);
    EXPECT_EQ(back.parentXid, 0x1a00003ul);
    ASSERT_EQ(back.filters.size(), 3u);
    EXPECT_EQ(back.filters[0].patterns, (std::vector<std::string>{"*.db", "*.sqlite"}));
    EXPECT_TRUE(back.filters[1].name.empty());
    EXPECT_EQ(back.filters[2].name, "caf\xC3\xA9");

    // Arguments cut short or running on are no request.
    for (std::size_t count : {arguments.size() - 1, std::size_t{3}, std::size_t{0}})
        EXPECT_FALSE(parseRequest(static_cast<int>(count), arguments.data(), back)) << count << " arguments";
    arguments.push_back(fields[0].data());
    EXPECT_FALSE(parseRequest(static_cast<int>(arguments.size()), arguments.data(), back)) << "one more";
}

TEST(GtkOpenDialogProcess, OnlyAWholeAnswerChoosesAFile)
{
    OpenDialogResult chosen;
    chosen.accepted = true;
    chosen.pathUtf8 = "/home/u/caf\xC3\xA9 new\nline.db";
    chosen.filterIndex = -1;
    const std::string whole = answerBytes(chosen);
    OpenDialogResult back = parseAnswer(whole);
    EXPECT_TRUE(back.accepted);
    EXPECT_EQ(back.pathUtf8, chosen.pathUtf8);
    EXPECT_EQ(back.filterIndex, -1);

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cancels[] = {
        {"nothing written", ""},
        {"a cancel", answerBytes(OpenDialogResult{})},
        {"cut inside the path", whole.substr(0, whole.size() - 3)},
        {"no path", std::string("1\0-1\0\0", 6)},
        {"a filter that is no number", std::string("1\0x\0/a.db\0", 10)},
        {"more than an answer", whole + whole},
    };
    for (const Case& each : cancels)
        EXPECT_FALSE(parseAnswer(each.bytes).accepted) << each.name;
}

} // namespace
