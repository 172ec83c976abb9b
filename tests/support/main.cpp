#include "support/Testing.h"

namespace {

/// Starts each test in a clean process and fails it when it leaves objects alive.
class Isolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { Testing::BeginTest(); }

    void OnTestEnd(const testing::TestInfo&) override {
        if (const std::string survivors = Testing::EndTest(); !survivors.empty()) {
            ADD_FAILURE() << "A cycle of owners or a static keeps objects alive: " << survivors;
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new Isolation());
    return RUN_ALL_TESTS();
}
