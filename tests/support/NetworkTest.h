#pragma once

#include "foundation/scheduling/CoroutineManager.h"
#include "kit/async/Task.h"
#include "net/errors/FatalError.h"
#include "net/pipeline/UwrCoroutines.h"
#include "platform/scene/Loop.h"
#include "support/Downloads.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/SceneTest.h"

namespace Testing {

/// The loop with a download queue, a routine manager on its fixed steps, and a server to talk to.
/// Failures are the subject here, so a logged error does not fail the test.
class NetworkTest : public SceneTest {
protected:
    using Reply = LoopbackServer::Reply;

    NetworkTest() {
        Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::FixedUpdate, {Routines, [this] { Routines->Update(FrameLength); }});
    }
    ~NetworkTest() override { TakeErrors(); }

    static Zemra::Zarar::ILoadRequest& Await(const Ref<Zemra::Zarar::ILoadRequest>& request) {
        EXPECT_TRUE(AwaitNetwork([&] { return request->IsCompleted(); }));
        return *request;
    }

    template <class T>
    static T Await(const Task<T>& task) {
        EXPECT_TRUE(AwaitNetwork([&] { return task.IsCompleted(); }));
        return task.GetResult();
    }

    static Zemra::Zarar::Components::FatalError& AwaitErrorScreen() {
        AwaitNetwork(Zemra::Zarar::Components::FatalError::HasDefault);
        return *Zemra::Zarar::Components::FatalError::GetDefault();
    }

    LogCapture Log;
    LoopbackServer Server;
    Zemra::Zarar::ILoadController& Queue = DownloadQueue();
    Ref<Zemra::Zarar::Core::CoroutineManager> Routines = Make<Zemra::Zarar::Core::CoroutineManager>(true);
};

/// The launcher's limit on a transfer that moves no byte, shortened for as long as this lives.
class ShortStallLimit {
public:
    ShortStallLimit() { Zemra::Zarar::Core::DataLoading::Web::UwrCoroutines::SetStallTimeout(2); }
    ~ShortStallLimit() {
        namespace Uwr = Zemra::Zarar::Core::DataLoading::Web::UwrCoroutines;
        Uwr::SetStallTimeout(Uwr::DefaultStallTimeout);
    }
    ShortStallLimit(const ShortStallLimit&) = delete;
    ShortStallLimit& operator=(const ShortStallLimit&) = delete;
};

} // namespace Testing
