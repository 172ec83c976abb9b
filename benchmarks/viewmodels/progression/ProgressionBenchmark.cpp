/*
 * Measures two kinds of progression work at growing sizes: completing the tasks of one mission,
 * and recording samples into a data set. Each benchmark keeps one lab for all its sizes. The first
 * starts a new document in it for every preparation, while the second keeps its document and only
 * resets the data set.
 */
#include "kit/text/Text.h"
#include "support/EngineFixture.h"
#include "support/Ratio.h"
#include "viewmodels/progression/data/DataSet.h"
#include "viewmodels/progression/quests/Quest.h"

namespace Zemra::Zarar::ViewModels {
namespace {

class Lab : public Testing::EngineFixture {
public:
    using EngineFixture::Find;
    using EngineFixture::Start;

private:
    void TestBody() override {}
};

RATIO(CompletingTasksIsLinear, Bench::LinearLimit) {
    Lab lab;
    return Bench::GrowthOf(500, [&](int count) {
        return Bench::SecondsOfPrepared([&] {
            lab.Start(R"(<Quests><Quest Id="Quest"><Missions><Mission Id="Mission"><Tasks>)" +
                      Text::Repeat("<Task/>", count) + "</Tasks></Mission></Missions></Quest></Quests>");
            return [&] {
                for (const Ptr<Task> task : *lab.Find<Mission>("Mission").GetTasks()) {
                    task->ForceComplete(true);
                    // The quest is updated after each task, not once at the end, so 500 tasks make
                    // 500 updates. An update that walked all tasks would make the whole quadratic.
                    lab.Find<Quest>("Quest").Update();
                }
            };
        });
    });
}

RATIO(RecordingSamplesIsLinear, Bench::LinearLimit) {
    Lab lab;
    lab.Start(
        R"(<DataSets><DataSet Id="Data"><DataPoint Name="X" Value="1"/><DataPoint Name="Y" Value="2"/></DataSet></DataSets>)");
    DataSet& data = lab.Find<DataSet>("Data");
    return Bench::GrowthOf(2000, [&](int count) {
        return Bench::SecondsOfPrepared([&] {
            // Samples of an earlier round would otherwise still be there, and the starting state
            // would depend on how many rounds had run.
            data.Reset();
            FreeUnreferencedObjects();
            return [&] {
                for (int sample = 0; sample < count; ++sample) {
                    data.RecordByInterval(0);
                }
            };
        });
    });
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
