#include "support/EngineFixture.h"
#include "support/Ratio.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"

namespace Zemra::Zarar::ViewModels {
namespace {

/// A full jug on a shelf, and an empty cup.
class PouringLab : public Testing::EngineFixture {
public:
    PouringLab() {
        StartScene(R"(<Container Id="Cup"/><Placeholder Id="Shelf"><CurrentElement xsi:type="ContainerModel" Id="Jug">
                          <Contents><Content Type="Milk" Amount="50"/></Contents></CurrentElement></Placeholder>)",
                   R"(<ContentTypes><ContentType Id="Milk"/></ContentTypes>
                      <Player><Hands><Hand Id="RightHand" HandType="Primary"/></Hands></Player>)");
    }

    /// In each round the learner picks the jug up, pours or takes back the milk, and puts the jug down.
    double CountLiveObjectsAfter(int rounds) {
        for (int round = 0; round < rounds; ++round) {
            for (const char* id : {"Jug", "Cup", "Shelf"}) {
                Find<Element>(id).OnGameObjectClick(Model::HandType::Primary, false);
            }
            if (Find<Container>("Cup").GetContents()->IsEmpty() != (round % 2 == 1)) {
                throw InvalidOperationException("The milk did not move in round {0}.", round);
            }
            Step();
        }
        Step();
        return static_cast<double>(GetLiveObjectCount());
    }

private:
    void TestBody() override {}
};

RATIO(LiveObjectsAfterTenThousandPours, 1) {
    PouringLab lab;
    const double settled = lab.CountLiveObjectsAfter(100);
    return lab.CountLiveObjectsAfter(9900) / settled;
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
