#include "support/Ratio.h"
#include "viewmodels/base/Viewable.h"
#include "views/gui/GUIViewFixture.h"

namespace Zemra::Zarar::Views::GUI {
namespace {

/// A GUI with its real views on the overlay.
class GUILab : public GUIViewFixture {
public:
    explicit GUILab(const std::string& panels, const std::string& rest = {}) { StartGUI(panels, rest); }

    /// Often enough that one measurement is long beside the clock's noise.
    void Toggle(const std::string& id, int times) {
        auto& panel = Find<ViewModels::Viewable>(id);
        for (int time = 0; time < times; ++time) {
            panel.SetIsVisible(false);
            panel.SetIsVisible(true);
        }
    }

private:
    void TestBody() override {}
};

std::string MakePanel(int widgets) {
    std::string panel = R"(<GUIPanel Id="Panel">)";
    for (int index = 0; index < widgets; ++index) {
        panel += Format(R"(<GUIButton Position="{0},0" Size="20,20" ImageSource="Solid" Text="{0}"/>)", index);
    }
    return panel + "</GUIPanel>";
}

std::string MakeImages(int rows) {
    std::string images = "<Images>";
    for (int index = 0; index < rows; ++index) {
        images += Format(R"(<Image Id="I{0}" URL="{0}.png"/>)", index);
    }
    return images + "</Images>";
}

} // namespace

// Content hides and shows a panel between frames that leave none of it in the processor's caches, so each toggle
// is timed from empty caches.
RATIO(TogglingAPanelOfWidgets, Bench::LinearLimit) {
    return Bench::GrowthOf(100, [](int widgets) {
        Testing::EndTest();
        Testing::BeginTest();
        GUILab lab(MakePanel(widgets));
        return Bench::SecondsFromEmptyCaches([&] { lab.Toggle("Panel", 1); });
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
