/*
 * Starts a builder over a small scene in which two board screens share one GUI screen item, beside
 * a drone's screen and a tablet's, and checks what the builder does with them. One service lists
 * the editable screens and keeps a live list of those showing; the other overrides page visibility
 * while a GUI page is selected. Results are read back as lists of owner ids or strings of page
 * flags, so one comparison covers both order and content. Selecting a page stores the old page
 * values in the save service, and selecting something else puts them back. The last test joins the
 * two: an edit replaces the shared item while an override is in force.
 */
#include "authoring/services/GUIScreenServices.h"

#include <iostream>
#include "authoring/commands/BuilderTest.h"
#include "authoring/helpers/GlobalChangeDetector.h"
#include "authoring/protocol/BuilderAttachedProperties.h"
#include "authoring/save/SaveService.h"
#include "core/attached/AttachedProperties.h"
#include "core/markup/MarkupExtension.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "model/gui/GUIWidgetModels.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/gui/widgets/GUILabel.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/screens/Screen.h"

using namespace Zemra::Zarar;
using Builder::Services::GUIPageVisibilityService;
using Builder::Services::GUIScreenService;
using ViewModels::GUI::GUIPage;
using ViewModels::GUI::GUIScreen;

namespace {

class GUIScreenServicesTest : public Testing::BuilderTest {
protected:
    // Both boards name "Panel", so each gets its own GUI screen from one item, and an edit on one
    // can be looked for on the other. The three pages differ in how their visibility is given:
    // left out, a plain false, and a binding to Cup.
    void StartBoards() {
        StartBuilder(R"(<Element Id="Cup" IsVisible="true"/>
            <Element Id="Board"><Screens><Screen Id="Left" GUIScreenItem="Panel"/></Screens></Element>
            <Element Id="Wall"><Screens><Screen Id="Right" GUIScreenItem="Panel"/></Screens></Element>
            <Element Id="Drone"><Screens><Screen Id="Flying" GUIScreenItem="GUI_DroneScreen"/></Screens></Element>)",
                     R"(<GUIScreenItems>
                <GUIScreen Id="Panel">
                    <GUIPage Id="One" IsDefault="true"><GUILabel Id="Title" Text="Hello"/></GUIPage>
                    <GUIPage Id="Two" IsVisible="false"/>
                    <GUIPage Id="Three" IsVisible="{Binding IsVisible, ElementId=Cup}"/></GUIScreen>
                <GUIScreen Id="GUI_DroneScreen"/><GUIScreen Id="Home"/></GUIScreenItems>
            <Player KivtabTag="Tablet"><Hands><Hand Id="RightHand" HandType="Primary"/>
                <Hand Id="LeftHand" HandType="Secondary"><CurrentElement Id="Pad" Tags="Tablet">
                    <Screens><Screen Id="Display" GUIScreenItem="Home"/></Screens></CurrentElement></Hand></Hands></Player>)");
    }

    GUIScreenService& Screens() { return *GetBuilder().GetGUIScreenService(); }
    GUIPageVisibilityService& Pages() { return *GetBuilder().GetGUIPageVisibilityService(); }
    GUIScreen& ShownOn(const std::string& screenId) const { return *Find<ViewModels::Screen>(screenId).GetGUIScreen(); }
    static GUIPage& Page(GUIScreen& screen, int index) { return *screen.GetGUIPages()->GetItem(index); }

    // Each GUI screen is named by the scene screen that is its parent, because the two boards
    // share the item "Panel" and its id could not tell them apart. A listed screen with any other
    // kind of parent makes the cast throw and the test fail.
    std::vector<std::string> ListedScreens() {
        std::vector<std::string> owners;
        for (const Ptr<GUIScreen>& screen : Screens().GetAllGUIScreens()) {
            owners.push_back(CastOrThrow<ViewModels::Screen>(screen->GetParent()).GetId());
        }
        return owners;
    }
    /// "visible/default/fixed" for each page of the screen.
    static std::string PageStates(GUIScreen& screen) {
        // Each page adds three flags and a space, so expected strings need the trailing space too.
        // "VD- --- V-- " reads: One is visible and the default, Two is hidden, Three is visible
        // through Cup.
        std::string states;
        for (const Ptr<GUIPage>& page : *screen.GetGUIPages()) {
            states +=
                Format("{0}{1}{2} ", page->IsVisible() ? "V" : "-", page->IsDefault() ? "D" : "-",
                       Builder::Core::AttachedProperties::IsPermanentlyVisibleOrInvisible.GetValue(*page) ? "P" : "-");
        }
        return states;
    }
};

TEST_F(GUIScreenServicesTest, ListsTheEditableScreensButNeitherTheTabletsNorTheDronesNorTheItems) {
    StartBoards();
    EXPECT_EQ(ListedScreens(), (std::vector<std::string>{"Left", "Right"}));
    EXPECT_TRUE(Screens().GetShownGUIScreens()->IsEmpty()) << "without views nothing shows";
    // The service is still asked after the builder is destroyed, and has to answer with an empty
    // list.
    GetBuilder().Destroy();
    EXPECT_EQ(ListedScreens(), (std::vector<std::string>{}));
}

TEST_F(GUIScreenServicesTest, TheShowingListFollowsTheListedScreensAsTheyShowAndHide) {
    StartBoards();
    // Fetched once and kept: the checks below hold only if the service updates this same
    // collection instead of handing out a new one.
    const auto shown = Screens().GetShownGUIScreens();
    const auto owners = [&] {
        std::vector<std::string> ids;
        for (const Ptr<GUIScreen>& screen : *shown) {
            ids.push_back(CastOrThrow<ViewModels::Screen>(screen->GetParent()).GetId());
        }
        return ids;
    };
    // What a view sets once it has drawn the screen, and takes back when it hides it.
    ShownOn("Right").SetIsShowing(true);
    // Right is shown before Left, the reverse of the document's order, which proves that the list
    // keeps the order of showing.
    ShownOn("Left").SetIsShowing(true);
    EXPECT_EQ(owners(), (std::vector<std::string>{"Right", "Left"}));
    ShownOn("Display").SetIsShowing(true);
    ShownOn("Flying").SetIsShowing(true);
    EXPECT_EQ(owners(), (std::vector<std::string>{"Right", "Left"})) << "the tablet and the drone stay out";
    ShownOn("Right").SetIsShowing(false);
    EXPECT_EQ(owners(), (std::vector<std::string>{"Left"}));
    GetBuilder().Destroy();
    // Right was hidden above, so this is a real change of state. Left was still in the list when
    // the builder was destroyed, so an empty list also means that Destroy cleared it.
    ShownOn("Right").SetIsShowing(true);
    EXPECT_TRUE(shown->IsEmpty()) << "nothing is followed once the builder has gone";
    // As no view drew them, no view may be asked to take them down.
    for (const char* screen : {"Left", "Right", "Display", "Flying"}) {
        ShownOn(screen).SetIsShowing(false);
    }
}

TEST_F(GUIScreenServicesTest, GUIEditingShowsOnlyTheSelectedPageAndTheNextSelectionRestoresThemAll) {
    StartBoards();
    GUIScreen& left = ShownOn("Left");
    const std::string before = PageStates(left);
    EXPECT_EQ(before, "VD- --- V-- ");

    // Page 2 is Three. All the pages become fixed, only the selected one is visible, and One loses
    // its default flag as well: "VD-" turns into "--P".
    Pages().UpdateVisibilityFor(&Page(left, 2), true);
    EXPECT_EQ(PageStates(left), "--P --P V-P ");
    EXPECT_EQ(Find<ViewModels::Screen>("Right").GetGUIScreen(), Ptr<GUIScreen>(&ShownOn("Right")));
    const auto backups = GetBuilder().GetSaveService()->GUIPageVisibilityBackups();
    // The selected page is backed up along with the hidden ones. The backups hold the text of the
    // markup and not the current value, so Three keeps its binding expression where a plain "true"
    // would have lost it.
    ASSERT_EQ(backups.GetCount(), 3);
    EXPECT_EQ(backups.Find("One")->IsDefault, "true");
    EXPECT_EQ(backups.Find("Two")->IsVisible, "false");
    EXPECT_EQ(backups.Find("Three")->IsVisible, "{Binding IsVisible, ElementId=Cup}");

    // Going straight from one page to another must not back up the overridden values; the
    // comparison with the first state further down would then fail.
    Pages().UpdateVisibilityFor(&Page(left, 1), true);
    EXPECT_EQ(PageStates(left), "--P V-P --P ");

    // Cup is no GUI page, so selecting it ends the override.
    Pages().UpdateVisibilityFor(Cast<IViewModel>(FindOrNull("Cup")), false);
    EXPECT_EQ(PageStates(left), before);
    ASSERT_TRUE(Page(left, 2).GetMarkupExtension(ViewModels::Viewable::IsVisibleProperty)) << "the binding is back";
    // Hiding Cup proves that the restored binding works and is not just text put back in place.
    Find<ViewModels::Element>("Cup").SetIsVisible(false);
    EXPECT_FALSE(Page(left, 2).IsVisible());
    EXPECT_TRUE(GetBuilder().GetSaveService()->GUIPageVisibilityBackups().IsEmpty());
}

TEST_F(GUIScreenServicesTest, AnEditReachesEveryScreenOfTheItemAndLeavesTheEditedOneInPlace) {
    StartBoards();
    GUIScreen& left = ShownOn("Left");
    // Taken before the edit, so that replaced objects can be told from kept ones afterwards.
    const Ptr<GUIScreen> oldRight = &ShownOn("Right");
    const Ptr<GUIScreen> oldItem = Find<ViewModels::Screen>("Left").GetGUIScreenItem();
    // With Two selected, page One is hidden and fixed when its label is edited below. Those
    // temporary flags must not get into the new item.
    Pages().UpdateVisibilityFor(&Page(left, 1), true);

    CastOrThrow<ViewModels::GUI::GUILabel>(Page(left, 0).GetGUIChildren()->GetBaseItem(0)).SetTextSize(40);
    const Ptr<GUIScreen> item = Find<ViewModels::Screen>("Left").GetGUIScreenItem();
    ASSERT_TRUE(item);
    EXPECT_NE(item, oldItem);
    EXPECT_EQ(item->GetId(), "Panel");
    EXPECT_EQ(Find<ViewModels::Screen>("Right").GetGUIScreenItem(), item);
    // Compared by address: Left stays the same object because the edit was made inside it, while
    // Right is built again from the new item.
    EXPECT_EQ(&ShownOn("Left"), &left) << "the edited screen keeps its GUI screen";
    GUIScreen& right = ShownOn("Right");
    EXPECT_NE(&right, oldRight.Get());
    EXPECT_EQ(CastOrThrow<ViewModels::GUI::GUILabel>(Page(right, 0).GetGUIChildren()->GetBaseItem(0)).GetTextSize(),
              40);
    EXPECT_EQ(PageStates(right), "VD- --- V-- ") << "the new item has the pages as they were before GUI editing";
    EXPECT_EQ(ListedScreens(), (std::vector<std::string>{"Left", "Right"})) << "the rebuilt screen is listed in place";
}

} // namespace
