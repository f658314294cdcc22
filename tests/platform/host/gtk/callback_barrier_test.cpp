// The barrier at the GTK host's callbacks: a handler's result passes through; an
// exception that escapes a handler ends the program with one line that names the
// callback and what was thrown, instead of unwinding through GTK's C frames.
#include "host/gtk/callback_barrier.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

int doubled(int value, const char*) { return 2 * value; }

int throwsRuntimeError(int, const char* what) { throw std::runtime_error(what); }

int throwsNumber(int value, const char*) { throw value; }

using platform::gtk::guarded;

TEST(GtkCallbackBarrier, PassesArgumentsAndResultThrough)
{
    EXPECT_EQ((guarded<"draw", doubled>(21, "")), 42);
}

TEST(GtkCallbackBarrierDeathTest, NamesTheCallbackAndWhatWasThrown)
{
    EXPECT_DEATH((guarded<"key-press-event", throwsRuntimeError>(0, "no more handles")),
                 "the GTK callback 'key-press-event' let an exception through \\(no more handles\\); the program ends");
}

TEST(GtkCallbackBarrierDeathTest, ReportsAnExceptionOfUnknownType)
{
    EXPECT_DEATH((guarded<"configure-event", throwsNumber>(7, "")),
                 "'configure-event' let an exception through \\(an exception of unknown type\\)");
}

} // namespace
