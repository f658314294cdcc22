// The toolbar resource reader: a well-formed layout read whole, and every malformed one
// (short, another version, fewer items than it counts) read as missing.
#include "toolkit/toolbar_resource.h"

#include "toolkit_fixture.h"

#include "resource_table.h"

#include <vector>

namespace {

using ToolbarResourceTest = ToolkitTest;

TEST_F(ToolbarResourceTest, AWellFormedLayoutIsReadWholeAndAMalformedOneAsMissing)
{
    // The words are version, image width, image height, item count, then the items. Static storage
    // keeps the bytes alive for the entries that point at them. The 65535 case has 10 bytes where
    // its count calls for 131078, so the count has to be checked against the resource's real size.
    static const struct Case {
        const char* name;
        WORD id;
        std::vector<WORD> words;
        bool read;
    } cases[] = {
        {"three items", 900, {1, 16, 15, 3, 57600, 0, 57601}, true},
        {"no items", 901, {1, 16, 15, 0}, true},
        {"shorter than its header", 902, {1, 16, 15}, false},
        {"another version", 903, {2, 16, 15, 1, 57600}, false},
        {"fewer items than it counts", 904, {1, 16, 15, 3, 57600, 0}, false},
        {"a count of 65535", 905, {1, 16, 15, 0xFFFF, 57600}, false},
    };
    for (const Case& testCase : cases) {
        // The entry's size is in bytes, so the seven words of the first case are registered as 14.
        platform::ResourceEntry entry{toolbarResourceType, testCase.id, 0x0409,
                                      reinterpret_cast<const BYTE*>(testCase.words.data()),
                                      static_cast<DWORD>(testCase.words.size() * sizeof(WORD))};
        platform::addResources(appModule.instance(), &entry, 1);
    }
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ToolbarResource resource;
        ASSERT_EQ(readToolbarResource(appModule.instance(), testCase.id, resource), testCase.read);
        if (!testCase.read)
            continue;
        EXPECT_EQ(resource.imageWidth, 16);
        EXPECT_EQ(resource.imageHeight, 15);
        // Items start after the four header words, and a 0 among them is kept. For the case
        // without items both iterators meet, giving an empty vector.
        EXPECT_EQ(resource.items, std::vector<WORD>(testCase.words.begin() + 4, testCase.words.end()));
    }
    ToolbarResource missing;
    EXPECT_FALSE(readToolbarResource(appModule.instance(), 4321, missing));
}

} // namespace
