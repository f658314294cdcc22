// What a test host asks of the core beyond the host contract (host.h): a reset between
// cases, running the queue until it is idle, and what an idle wait that can never end
// does. Only the headless host includes it; tests reach these through that host.
#pragma once

#include "core/host.h"

#include <functional>
#include <string>

namespace platform {

// What GetMessageW/WaitMessage do when the queue is empty and the host says nothing
// can ever arrive: by default one line on standard error and abort(). A test host may
// set its own handler (null restores the default); when it returns, GetMessageW
// answers WM_QUIT (0) so that a message loop ends instead of spinning.
using IdleWaitFailureHandler = std::function<void(const std::string& reason)>;
void setIdleWaitFailureHandler(IdleWaitFailureHandler handler);
// Reports such a failure (a host's, e.g. a dialog nobody scripted) through that handler.
void reportIdleWaitFailure(const std::string& reason);

// Destroys every window and empties the queue (posted and input messages, timers, a
// pending WM_QUIT), focus, capture and key state; registered classes stay, so that
// one test case leaves nothing to the next.
void resetWindowingState();

// Dispatches every queued message, paint and due timer until the queue is empty,
// then presents what was painted. Stops before a WM_QUIT, which stays queued;
// returns true when one is waiting.
bool runMessagesUntilIdle();

} // namespace platform
