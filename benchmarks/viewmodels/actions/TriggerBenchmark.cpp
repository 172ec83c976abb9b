#include "kit/text/Text.h"
#include "support/EngineFixture.h"
#include "support/Ratio.h"

namespace Zemra::Zarar::ViewModels::Triggers {
namespace {

/// Elements whose triggers run `actions` when a phase completes: `groups` groups of `count` triggers, each group
/// answering the completion of a phase of its own, "Phase0" to "Phase{groups - 1}".
class ListeningLab : public Testing::EngineFixture {
public:
    ListeningLab(int groups, int count, std::string_view actions) : _groups(groups) {
        std::string elements;
        for (int group = 0; group < groups; ++group) {
            elements += Text::Repeat(
                Format(R"(<Element><Triggers><NotificationTrigger Notification="PhaseCompleted" Parameter="Phase{0}">
                <Actions>{1}</Actions></NotificationTrigger></Triggers></Element>)",
                       group, actions),
                count);
        }
        StartScene(elements);
    }

    /// Completes the next phase in turn, which one group answers.
    void Notify() {
        GetEngine().BroadcastNotification(Model::Enums::Notification::PhaseCompleted, Format("Phase{0}", _next));
        _next = (_next + 1) % _groups;
        Step();
    }

private:
    void TestBody() override {}

    int _groups;
    int _next = 0;
};

} // namespace

// The seconds of one notification answered by a group of triggers, from emptied caches. Content notifies between
// frames that have walked the rest of the lab, so that a notification finds none of its triggers in the processor's
// caches. Notified back to back, the smaller lab would find them there and the larger would not, and the figure
// would measure the size of a cache: the four groups of 250 touch some 6 MB, which a shared cache of 8 MB keeps
// whole on a quiet machine, where four groups of 1,000 come from memory. Every trigger of the lab hears each
// notification, so the lab grows with the group: what a notification costs for each listener, and for each trigger
// that answers it for each other listener, grows as it would in a lab of that many triggers. Each group has answered
// once before the rounds, as in a lab that has run. Work that is linear reads about 4 so; the limit leaves room for
// a busy machine's spread and no more.
RATIO(NotifyingTriggers, 5) {
    constexpr int Groups = 4;
    return Bench::GrowthOf(250, [](int count) {
        Testing::EndTest();
        Testing::BeginTest();
        ListeningLab lab(Groups, count, R"(<Setter Target="{Binding Visit, ElementId=Lab}" Value="1"/>)");
        for (int group = 0; group < Groups; ++group) {
            lab.Notify();
        }
        return Bench::SecondsFromEmptyCaches([&] { lab.Notify(); });
    });
}

} // namespace Zemra::Zarar::ViewModels::Triggers
