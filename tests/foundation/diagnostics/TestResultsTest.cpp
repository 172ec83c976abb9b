#include "foundation/testresults/BambooLogHelper.h"
#include "foundation/testresults/NUnitLogHelper.h"
#include "kit/io/File.h"
#include "kit/time/Clock.h"
#include "support/SceneTest.h"
#include "support/WorkingDirectory.h"

namespace Zemra::Zarar::Shared {
namespace {

using testing::HasSubstr;
using namespace Testing;

class TestResultsTest : public SceneTest {
protected:
    WorkingDirectory _folder{"run"};
    ManualClock _clock{DateTime(2026, 1, 31, 12)};
};

TEST_F(TestResultsTest, TheResultsFileCountsAndDescribesFailures) {
    Kelvo::GameObject::Create("Engine");
    NUnitLogHelper::CloseCurrentTest("Labs", "Engine", 9);
    NUnitLogHelper::AddNewTest("Pour", "Engine");
    NUnitLogHelper::CloseCurrentTest("Labs", "Engine", 1.5);
    NUnitLogHelper::AddNewTest("Heat", "Engine");
    NUnitLogHelper::LogError("a < b", "at Heat", "Engine");
    NUnitLogHelper::AddNewTest("Cool", "Engine");
    NUnitLogHelper::LogError("no trace", "", "Engine");
    NUnitLogHelper::Serialize("Engine");
    EXPECT_THAT(File::ReadAllText("../Labs.xml"),
                HasSubstr(R"(<test-results date="2026-01-31" errors="2" failures="0" ignnored="0" inconclusive="0" )"
                          R"(invalid="0" Name="Labs" not-run="0" skipped="0" time="1.5" total="3">
  <test-suite asserts="0" executed="true" name="Automated View Test" result="Error" success="false" time="0" type="TestFixture">
    <results>
      <test-case asserts="0" executed="true" name="Pour" result="Success" success="true" time="1.5" />
      <test-case asserts="0" executed="true" name="Heat" result="Error" success="false" time="0">
        <failure>
          <message>a &lt; b</message>
          <stackTrace>at Heat</stackTrace>
        </failure>
      </test-case>
      <test-case asserts="0" executed="true" name="Cool" result="Error" success="false" time="0" />
    </results>)"));
}

TEST_F(TestResultsTest, ShortFormsNeedInitializingAndCopiesCarryTheTime) {
    EXPECT_THAT(FailureOf([] { NUnitLogHelper::Serialize("Engine"); }), HasSubstr("No test result name is set."));
    EXPECT_THAT(FailureOf([] { NUnitLogHelperExtended::Serialize(); }), HasSubstr("No log file name is set."));
    Kelvo::GameObject::Create("Engine");
    NUnitLogHelperExtended::Initialize("../AutomatedTest.xml", "Labs", "Engine");
    NUnitLogHelperExtended::Serialize();

    BambooLogHelper::LogTestFinished("Old", "Error", 1);
    BambooLogHelper::InitializeBambooLog();
    BambooLogHelper::LogTestFinished("Acids", "Success", 2.5);
    BambooLogHelper::CreateLogCopy();
    EXPECT_EQ(File::ReadAllText("../AutomatedTest_20260131_120000_0000000.log"),
              "Finished running test for Acids: Success, took 2.5 seconds\n");
    EXPECT_TRUE(File::Exists("../AutomatedTest_20260131_120000_0000000.xml"));
}

} // namespace
} // namespace Zemra::Zarar::Shared
