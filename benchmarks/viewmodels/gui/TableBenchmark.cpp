/*
 * Measures how the time to fill a table grows with its number of rows. The preparation builds a
 * fresh engine whose table has no item source yet, beside as many images as there are to be rows;
 * the work it returns hands those images to the table, so building the engine stays out of the
 * work itself.
 */
#include "support/EngineFixture.h"
#include "support/Ratio.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/progression/library/Image.h"

namespace Zemra::Zarar::ViewModels::GUI {
namespace {

/// An empty table, and as many items as it is to get rows.
class TableLab : public Testing::EngineFixture {
public:
    explicit TableLab(int rows) {
        std::string images;
        for (int row = 0; row < rows; ++row) {
            images += Format(R"(<Image Id="Image{0}" URL="a.png"/>)", row);
        }
        Start(R"(<GUI><GUIPanel><GUITable Id="Table"><GUIItemTemplate><GUIButton Id="Pick" Text="{Binding Title}"/>
            </GUIItemTemplate></GUITable></GUIPanel></GUI><Images>)" +
              images + "</Images>");
    }

    void Fill() { Find<GUITable>("Table").SetItemSource(GetEngine().GetImages()); }

private:
    void TestBody() override {}
};

} // namespace

RATIO(FillingATable, Bench::LinearLimit) {
    return Bench::GrowthOf(300, [](int rows) {
        std::optional<TableLab> lab;
        return Bench::SecondsOfPrepared([&]() -> std::function<void()> {
            // The old lab goes while its own test scope is still open, and the next is built only
            // once a new scope has begun.
            lab.reset();
            Testing::EndTest();
            Testing::BeginTest();
            lab.emplace(rows);
            return [&] { lab->Fill(); };
        });
    });
}

} // namespace Zemra::Zarar::ViewModels::GUI
