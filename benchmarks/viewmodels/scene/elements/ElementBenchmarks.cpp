#include "support/EngineFixture.h"
#include "support/Ratio.h"
#include "viewmodels/scene/placeholders/Placeholder.h"

namespace Zemra::Zarar::ViewModels {
namespace {

/// A bench of many placeholders, every other one with a bottle in it.
class CrowdedLab : public Testing::EngineFixture {
public:
    void Furnish(int size) {
        Stop();
        std::string spots;
        for (int index = 0; index < size; ++index) {
            const std::string bottle =
                index % 2 == 0 ? Format(R"(<CurrentElement Id="Bottle{0}" Mass="1"/>)", index) : "";
            spots += Format(R"(<Placeholder Id="Spot{0}">{1}</Placeholder>)", index, bottle);
        }
        StartScene(R"(<Element Id="Bench"><Elements>)" + spots + "</Elements></Element>",
                   R"(<Player><Hands><Hand Id="RightHand" HandType="Primary"/></Hands></Player>)");
    }

    void HideAndShowScene() {
        auto& scene = Find<Element>("Lab");
        scene.Hide();
        scene.Deactivate();
        scene.Activate();
        if (!RunUntil([&] { return Find<Element>("Bottle0").IsShowing(); }, 1)) {
            throw Exception("The scene did not show again.");
        }
    }

    void PickUpAndPutBack() {
        Find<Element>("Bottle0").OnGameObjectClick(Model::HandType::Primary, false);
        Find<Element>("Spot0").OnGameObjectClick(Model::HandType::Primary, false);
    }

private:
    void TestBody() override {}
};

// A learner clicks, and a scene shows, between frames that leave none of the scene in the processor's caches, so
// each call is timed from empty caches.
double GrowthInCrowdedLab(void (CrowdedLab::*work)()) {
    CrowdedLab lab;
    return Bench::GrowthOf(250, [&](int size) {
        lab.Furnish(size);
        return Bench::SecondsFromEmptyCaches([&] { (lab.*work)(); });
    });
}

RATIO(ShowingAndHidingAScene, Bench::LinearLimit) {
    return GrowthInCrowdedLab(&CrowdedLab::HideAndShowScene);
}

RATIO(ClickingAmongManyElements, Bench::LinearLimit) {
    return GrowthInCrowdedLab(&CrowdedLab::PickUpAndPutBack);
}

} // namespace
} // namespace Zemra::Zarar::ViewModels
