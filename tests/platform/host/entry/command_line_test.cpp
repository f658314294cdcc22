// The command line the entry gives wWinMain: arguments joined so that the Win32
// splitting rules give them back unchanged.
#include "host/entry/command_line.h"

#include <gtest/gtest.h>

namespace {

using platform::joinCommandLine;

TEST(EntryCommandLine, JoinsArgumentsQuotingOnlyWhereSplittingNeedsIt)
{
    struct Case {
        std::vector<std::u16string> arguments;
        std::u16string line;
        const char* name;
    };
    // A backslash is special only in front of a quote. Two before an inner quote become five: 2 *
    // 2 for themselves and one for the quote. The one that ends "my dir\" is doubled, or it would
    // escape the closing quote; "dir\" gets no quotes and stays as it is. The empty argument needs
    // its quotes, or splitting would lose it.
    const Case cases[] = {
        {{}, u"", "no arguments"},
        {{u"a.db"}, u"a.db", "one plain argument"},
        {{u"a", u"b"}, u"a b", "two"},
        {{u"my file.db"}, u"\"my file.db\"", "a space"},
        {{u"tab\there"}, u"\"tab\there\"", "a tab"},
        {{u""}, u"\"\"", "an empty argument"},
        {{u"say \"hi\""}, u"\"say \\\"hi\\\"\"", "quotes inside"},
        {{u"dir\\"}, u"dir\\", "a trailing backslash, unquoted"},
        {{u"my dir\\"}, u"\"my dir\\\\\"", "a trailing backslash before the closing quote"},
        {{u"a\\\\\"b"}, u"\"a\\\\\\\\\\\"b\"", "backslashes before a quote"},
        {{u"\u00e9t\u00e9"}, u"\u00e9t\u00e9", "text beyond ASCII"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinCommandLine(c.arguments), c.line) << c.name;
}

} // namespace
