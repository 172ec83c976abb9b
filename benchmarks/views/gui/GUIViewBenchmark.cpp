#include "support/Ratio.h"
#include "viewmodels/base/Viewable.h"
#include "views/gui/GUIViewFixture.h"

namespace Zemra::Zarar::Views::GUI {
namespace {

/// A GUI with its real views on the overlay.
class GUILab : public GUIViewFixture {
public:
    explicit GUILab(const std::string& panels, const std::string& rest = {}) { StartGUI(panels, rest); }

    /// The panels `Panel0` to `Panel{count - 1}`.
    std::vector<ViewModels::Viewable*> FindPanels(int count) {
        std::vector<ViewModels::Viewable*> panels;
        for (int panel = 0; panel < count; ++panel) {
            panels.push_back(&Find<ViewModels::Viewable>(Format("Panel{0}", panel)));
        }
        return panels;
    }

private:
    void TestBody() override {}
};

/// Panels `Panel0`, `Panel1` and on, of `widgets` buttons each.
std::string MakePanels(int count, int widgets) {
    std::string panels;
    for (int panel = 0; panel < count; ++panel) {
        panels += Format(R"(<GUIPanel Id="Panel{0}">)", panel);
        for (int index = 0; index < widgets; ++index) {
            panels += Format(R"(<GUIButton Position="{0},0" Size="20,20" ImageSource="Solid" Text="{0}"/>)", index);
        }
        panels += "</GUIPanel>";
    }
    return panels;
}

std::string MakeImages(int rows) {
    std::string images = "<Images>";
    for (int index = 0; index < rows; ++index) {
        images += Format(R"(<Image Id="I{0}" URL="{0}.png"/>)", index);
    }
    return images + "</Images>";
}

} // namespace

// The seconds of one hide and show of a panel. Toggled back to back, a panel of a hundred buttons would stay in
// a core's own cache and one of four hundred would not, and the figure would measure that cache: at each size the
// lab holds as many buttons, in panels of that size, and the panels are toggled in turn.
RATIO(TogglingAPanelOfWidgets, Bench::LinearLimit) {
    return Bench::GrowthInTurns(100, [](int widgets) {
        constexpr int ButtonsInTheLab = 400;
        const int panels = std::max(1, ButtonsInTheLab / widgets);
        const auto lab = std::make_shared<GUILab>(MakePanels(panels, widgets));
        const Bench::Rounds toggles = Bench::RoundsOf([lab, toggled = lab->FindPanels(panels)] {
            for (ViewModels::Viewable* panel : toggled) {
                panel->SetIsVisible(false);
                panel->SetIsVisible(true);
            }
        });
        return Bench::Rounds{[toggles, panels] { return toggles.Time() / panels; }, toggles.Count};
    });
}

RATIO(FillingATable, Bench::LinearLimit) {
    return Bench::GrowthOf(50, [](int rows) {
        const std::string images = MakeImages(rows);
        std::optional<GUILab> lab;
        return Bench::SecondsOfPrepared([&]() -> std::function<void()> {
            lab.reset();
            Testing::EndTest();
            Testing::BeginTest();
            return [&] {
                lab.emplace(
                    R"(<GUIPanel><GUITable Id="Table" Columns="1" ItemSource="{Binding Images, ElementId=Engine}">
                    <GUIItemTemplate Size="100,10"><GUIImage ImageSource="Solid" Size="100,10"/></GUIItemTemplate>
                    </GUITable></GUIPanel>)",
                    images);
            };
        });
    });
}

} // namespace Zemra::Zarar::Views::GUI
