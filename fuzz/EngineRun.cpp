#include "support/EngineFixture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>

// Any text, as a lab's engine document, goes through the migration into a running engine, which then plays a few
// steps, or it is refused with an exception. Either way the engine can be torn down, and the next one starts clean.
namespace {

class EngineRun : public Testing::EngineFixture {
public:
    void TestBody() override {}

    void Play(std::string_view document) {
        Log.Clear();
        try {
            Start(document);
            Step(StepsPlayed);
        } catch (const Exception&) { // NOLINT(bugprone-empty-catch): a refusal is a right answer
        }
        Stop();
    }

    static constexpr int StepsPlayed = 5;
};

EngineRun& Runner() {
    static EngineRun* const runner = [] {
        // What the log says of refused input would only slow the search.
        std::cout.rdbuf(nullptr);
        // The engine's files, and what it keeps for the learner, go to a folder of their own.
        Testing::BeginTest();
        std::atexit([] { std::filesystem::remove_all(Testing::TempFolder()); });
        return new EngineRun();
    }();
    return *runner;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Runner().Play(std::string_view(reinterpret_cast<const char*>(data), size));
    FreeUnreferencedObjects();
    return 0;
}
