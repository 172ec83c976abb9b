#pragma once

#include "net/http/WebRequest.h"
#include "support/Downloads.h"
#include "support/SceneTest.h"

namespace Testing {

/// Runs frames until no transfer is under way, and then two more, in which whatever waited for the last of them has
/// heard its reply: a wait for what must not come that ends once it would have come, however busy the machine.
inline bool AwaitQuietNetwork() {
    if (!AwaitNetwork([] { return !Kelvo::WebRequest::WaitForActivity(TimeSpan::FromMilliseconds(0)); })) {
        return false;
    }
    SceneTest::RunFrames(2);
    return true;
}

} // namespace Testing
