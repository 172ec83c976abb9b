#include "views/gui/panels/GUITableView.h"

#include "platform/scene/Transform.h"
#include "platform/widgets/layout/ChildLayouts.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "views/gui/GUIViewFixture.h"

namespace Zemra::Zarar::Views {

namespace {

using GUI::GUIViewFixture;
using ::testing::ElementsAre;

class GUITableViewTest : public GUIViewFixture {
protected:
    void StartTable(int rows) {
        std::string images;
        for (int row = 0; row < rows; ++row) {
            images += Format(R"(<Image Id="I{0}" URL="{0}.png"/>)", row);
        }
        StartGUI(R"(<GUIPanel><GUITable Id="Table" Columns="1" ItemSource="{Binding Images, ElementId=Engine}">
            <GUIItemTemplate Id="Row" Size="100,10"><GUIImage ImageSource="Solid" Size="100,10"/></GUIItemTemplate>
            </GUITable></GUIPanel>)",
                 "<Images>" + images + "</Images>");
        Testing::SceneTest::RunFrames(2);
    }

    /// The names of the active rows, in the order in which the table lays them out.
    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        for (const Ptr<Kelvo::Transform>& child : ObjectOf("Table").GetTransform().GetChildren()) {
            if (child->GetGameObject().IsActiveSelf()) {
                names.push_back(child->GetGameObject().GetName());
            }
        }
        return names;
    }
};

TEST_F(GUITableViewTest, RowsAreNamedByPositionAndLaidOutInTheirOrder) {
    StartTable(3);
    EXPECT_THAT(RowNames(), ElementsAre("000", "001", "002"));
    const auto rowY = [&](int index) { return ObjectOf("Table").GetTransform().GetChild(index).GetLocalPosition().y; };
    EXPECT_GT(rowY(0), rowY(1));
}

TEST_F(GUITableViewTest, RowOneThousandComesAfterRowNineHundredAndNinetyNine) {
    StartTable(1001);
    const std::vector<std::string> names = RowNames();
    ASSERT_EQ(names.size(), 1001);
    EXPECT_EQ(names[100], "100");
    EXPECT_EQ(names[101], "101");
    EXPECT_EQ(names.back(), "1000");
    EXPECT_EQ(names[999], "999");
}

} // namespace

} // namespace Zemra::Zarar::Views
