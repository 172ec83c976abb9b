#include "foundation/profiling/Sampler.h"

#include "kit/io/File.h"
#include "kit/time/Clock.h"
#include "platform/system/Application.h"

namespace Zemra::Zarar::Utils::Profiling {
namespace {

using testing::Test, testing::HasSubstr, testing::SizeIs;

Routine SampleInside(Sampler* sampler) {
    const SampleToken token = sampler->BeginSample("InRoutine");
    co_return;
}

class SamplerTest : public Test {
protected:
    ManualClock _clock{DateTime(2026, 1, 31, 12)};
    Sampler _sampler{true, false, true};
};

TEST_F(SamplerTest, SamplesNestWhileOpenAndInOneContext) {
    {
        const SampleToken outer = _sampler.BeginSample("Outer", std::vector<Value>{1, "a"});
        _sampler.BeginSample("First", std::vector<Value>{}).Dispose();
        _sampler.BeginSample("Second").Dispose();
        _sampler.BeginContext(_sampler.GetNextContextID());
        _sampler.BeginSample("Elsewhere").Dispose();
        _sampler.EndContext();
    }
    _sampler.BeginSample("After").Dispose();
    _sampler.ExportDebugHierarchy();
    EXPECT_EQ(File::ReadAllText(Kelvo::Application::GetPersistentDataPath() +
                                "/../sampler-debug-hierarchy-2026-01-31-12-00-00.txt"),
              "Root\n  Outer(1, a)\n    First\n    Second\n  Elsewhere\n  After\n");

    const auto samples = _sampler.EnumerateSamplesDFS();
    EXPECT_EQ(samples[1]->GetParent()->GetType(), NodeType::Frame);
    EXPECT_EQ(samples[1]->GetParent(), samples.back()->GetParent());
}

TEST_F(SamplerTest, TheStackOfARoutineBeginsWithTheRoutine) {
    SampleInside(&_sampler).MoveNext();
    EXPECT_THAT(_sampler.EnumerateNodesDFS(), SizeIs(3));
}

TEST_F(SamplerTest, ASampleEndsOnceAndSoDoesTheRootOfTheJson) {
    const SampleToken token = _sampler.BeginSample("Once");
    token.Dispose();
    EXPECT_THAT(Testing::FailureOf([&] { token.Dispose(); }), HasSubstr("has already been ended"));

    _sampler.Reset();
    _sampler.StartTime();
    _clock.Advance(TimeSpan::FromMilliseconds(7));
    EXPECT_EQ(_sampler.GetJson(), R"({"name":"Root","depth":-1,"type":"Sample","recentness":0,"sample":{"name":"Root",)"
                                  R"("args":null,"start":0,"end":7,"context_id":-1,"start_memory":-1,"end_memory":-1},)"
                                  R"("children":[]})");
    EXPECT_THROW(_sampler.GetJson(), Exception);
}

} // namespace
} // namespace Zemra::Zarar::Utils::Profiling
