/*
 * Checks that a GUI table makes a row for each item of its source, names and orders the rows by
 * position, and keeps what a row shows tied to its item. The tests on row names use StartTable,
 * which binds a table to the engine's images, and the others start a GUI of their own. Rows are
 * read in two ways, as objects below the table and as view models from GetItems. Frames are run
 * after a start or an insertion, before the rows are read.
 */
#include "views/gui/panels/GUITableView.h"

#include "engine/managers/ConversationManager.h"
#include "model/media/MediaModels.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/layout/ChildLayouts.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/controls/GUIInput.h"
#include "viewmodels/gui/panels/GUIPanel.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/gui/widgets/GUIWidget.h"
#include "viewmodels/progression/library/Image.h"
#include "views/gui/GUIViewFixture.h"

namespace Zemra::Zarar::Views {

namespace {

using GUI::GUIViewFixture;
using ::testing::ElementsAre;

class GUITableViewTest : public GUIViewFixture {
protected:
    // Fills the engine's image list with I0, I1 and so on, as many as there are rows. The binding
    // with ElementId=Engine reads that list, so a test can change the table later by changing
    // GetImages().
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
        // The children are taken in the order of the hierarchy and not sorted here, so a row out
        // of place shows up in the result. Inactive children are left out.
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
    // Local y grows upward, so the first row has the greater y.
    EXPECT_GT(rowY(0), rowY(1));
}

TEST_F(GUITableViewTest, RowOneThousandComesAfterRowNineHundredAndNinetyNine) {
    // Names are padded to three digits, so row 1000 is the first with four. Ordered as text,
    // "1000" would come right after "100" and push "101" out of its place, which the check of
    // names[101] would catch.
    StartTable(1001);
    const std::vector<std::string> names = RowNames();
    // The checks below index up to 999, so a shorter list has to end the test here.
    ASSERT_EQ(names.size(), 1001);
    EXPECT_EQ(names[100], "100");
    EXPECT_EQ(names[101], "101");
    EXPECT_EQ(names.back(), "1000");
    EXPECT_EQ(names[999], "999");
}

TEST_F(GUITableViewTest, ARowsLabelShowsItsItemThroughItsOwnContext) {
    StartGUI(R"(<GUIDialogue Id="Dialogue" DataContext="Dialogue" IsVisible="false" IsNotificationPopup="false">
            <GUITable Id="Table" Columns="1" ItemSource="{Binding Options}"><GUIItemTemplate Size="300,30">
                <GUILabel Size="300,30" Text="{Binding SentenceDisplay}"/></GUIItemTemplate></GUITable></GUIDialogue>)",
             R"(<Conversations><Conversation Id="Ask" Sentence="Which?"><Options><Option Sentence="Burette"/>
                 <Option Sentence="Pipette"/></Options></Conversation></Conversations>)");
    GetEngine().GetConversationManager()->StartConversation("Dialogue", "Ask", "", false, nullptr, true);
    Testing::SceneTest::RunFrames(2);
    for (const auto& row : *Find<ViewModels::GUI::GUITable>("Table").GetItems()) {
        // The template holds only a label, so a row's first child is that label.
        CastOrThrow<ViewModels::GUI::GUIWidget>(*row->GetGUIChildren()->GetItem(0)).SetSize({250, 30});
    }
    // Two options give three labels: the question has the first row, and the options follow with
    // the letters a) and b) before their sentences.
    std::vector<std::string> texts;
    for (const Ptr<Kelvo::UILabel>& label : ObjectOf("Table").GetComponentsInChildren<Kelvo::UILabel>()) {
        texts.push_back(label->GetText());
    }
    // Resizing the labels after their texts came keeps the texts.
    EXPECT_THAT(texts, ElementsAre("Which?", "a)  Burette", "b)  Pipette"));
}

TEST_F(GUITableViewTest, ARowInsertedBetweenOthersTakesItsPlace) {
    StartTable(3);
    const auto model = Make<Model::ImageModel>();
    model->SetId("New");
    model->URL = "new.png";
    // Inserted at 1, the new image pushes the former rows 1 and 2 on to 2 and 3.
    GetEngine().GetImages()->Insert(1, Make<ViewModels::Image>(*model, GetEngine()));
    Testing::SceneTest::RunFrames(2);
    EXPECT_THAT(RowNames(), ElementsAre("000", "001", "002", "003"));
    // The names alone would read the same had the row been added at the end, so the row at index 1
    // is checked too: its object is called "001" and its context is the new image.
    const auto& rows = *Find<ViewModels::GUI::GUITable>("Table").GetItems();
    EXPECT_EQ(CastOrThrow<ViewableView>(rows[1]->GetView()).GetGameObject()->GetName(), "001");
    EXPECT_EQ(rows[1]->GetContext()->GetId(), "New");
}

TEST_F(GUITableViewTest, AnInputInARowFollowsItsTextBothWays) {
    StartGUI(R"(<GUIPanel><GUITable Id="Table" Columns="1" ItemSource="{Binding Images, ElementId=Engine}">
        <GUIItemTemplate Size="300,40"><GUIInput Size="300,40" Text="x"/></GUIItemTemplate></GUITable></GUIPanel>)",
             R"(<Images><Image Id="I0" URL="0.png"/></Images>)");
    Testing::SceneTest::RunFrames(2);
    const auto& rows = *Find<ViewModels::GUI::GUITable>("Table").GetItems();
    ASSERT_EQ(rows.GetCount(), 1);
    auto& input = CastOrThrow<ViewModels::GUI::GUIInput>(*rows[0]->GetGUIChildren()->GetItem(0));
    // The template gives its input no Id, so the field is reached from the row's view model
    // through its view.
    const Ptr<Kelvo::UIInput> field =
        CastOrThrow<ViewableView>(input.GetView()).GetGameObject()->GetComponentInChildren<Kelvo::UIInput>(true);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetValue(), "x");
    // No frames run between setting and reading, so each side must take over the other's text at
    // once: first from the view model to the field, then from the field back.
    input.SetText("Burette");
    EXPECT_EQ(field->GetValue(), "Burette");
    field->SetValue("Pipette");
    EXPECT_EQ(input.GetText(), "Pipette");
}

} // namespace

} // namespace Zemra::Zarar::Views
