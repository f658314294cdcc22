// The one UI-thread check: true on the thread that started the program, false with
// ERROR_ACCESS_DENIED on any other, however early that other thread asks.
#include "base/ui_thread.h"
#include "win_kernel.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(UiThread, OnlyTheMainThreadIsTheUiThreadEvenWhenAnotherAsksFirst)
{
    bool otherIsUi = true;
    DWORD otherError = 0;
    std::thread([&] {
        otherIsUi = platform::onUiThread();
        otherError = GetLastError();
    }).join();
    EXPECT_FALSE(otherIsUi) << "the first thread to ask does not become the UI thread";
    EXPECT_EQ(otherError, ERROR_ACCESS_DENIED);
    SetLastError(ERROR_SUCCESS);
    EXPECT_TRUE(platform::onUiThread());
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "the check leaves the last error alone when it passes";
}

} // namespace
