/*
 * Checks how a list of names becomes pages of cards that can be swiped. The fixture builds the
 * whole launcher scene and takes the menu controller out of it; the tests then give names to its
 * category view and read back the pages, the page indicators, the pager's state and the click
 * event. The same view is filled several times in a row, so whatever an earlier filling leaves
 * behind shows up in the counts.
 */
#include "launcher/menu/CataloguePages.h"

#include "launcher/menu/LauncherScene.h"
#include "launcher/menu/MenuController.h"
#include "launcher/menu/MenuTest.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/layout/UISwipePager.h"

using namespace Quintor::Portix::Menu::Scripts;
using testing::ElementsAre;

// Twelve items in sixes make exactly two chunks with no empty third, three in twos leave a rest of
// one, and an empty list gives no chunk at all.
TEST(ChunkByTest, CutsItemsIntoConsecutiveChunksWithTheRestLast) {
    const std::vector<int> twelve{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_THAT(ListExtensions::ChunkBy(twelve, 6),
                ElementsAre(ElementsAre(1, 2, 3, 4, 5, 6), ElementsAre(7, 8, 9, 10, 11, 12)));
    EXPECT_THAT(ListExtensions::ChunkBy(std::vector<int>{1, 2, 3}, 2), ElementsAre(ElementsAre(1, 2), ElementsAre(3)));
    EXPECT_TRUE(ListExtensions::ChunkBy(std::vector<int>{}, 6).empty());
}

namespace {

class CataloguePagesTest : public Testing::MenuTest {
protected:
    // The scene must contain a MenuController, since the search result is dereferenced without a
    // check.
    CataloguePagesTest() : Controller(*BuildLauncherScene().GetComponentInChildren<MenuController>()) {}

    static int CountCardsOf(const ContentPage& page) { return static_cast<int>(page.ContentItems.size()); }

    static std::vector<std::string> Names(int count) {
        std::vector<std::string> names;
        for (int index = 0; index < count; ++index) {
            names.push_back(Format("Category {0}", index + 1));
        }
        return names;
    }

    MenuController& Controller;
};

} // namespace

TEST_F(CataloguePagesTest, CardsFillPagesOfSixWithAnIndicatorForEachPageOnceThereIsMoreThanOne) {
    CategoryViewController& view = *Controller.categories;
    struct Case {
        int Cards;
        std::vector<int> PageSizes;
        int Indicators;
        bool IsPagerOn;
    };
    // Thirteen cards make 6 + 6 + 1 and so three indicators, while six fit on one page, which gets
    // no indicator and no swiping. Going from large to small also proves that surplus pages and
    // indicators are removed.
    for (const Case& shown : {Case{13, {6, 6, 1}, 3, true}, Case{7, {6, 1}, 2, true}, Case{6, {6}, 0, false}}) {
        view.ActivatePage(Names(shown.Cards));
        SCOPED_TRACE(shown.Cards);
        std::vector<int> sizes;
        for (const Weak<ContentPage>& page : view.ContentPages) {
            sizes.push_back(CountCardsOf(*page));
        }
        EXPECT_EQ(sizes, shown.PageSizes);
        EXPECT_EQ(view.pagination->GetChildCount(), shown.Indicators);
        EXPECT_EQ(view.screenSwipe->IsSwipeEnabled, shown.IsPagerOn);
        EXPECT_EQ(view.scrollView->GetChildCount(), static_cast<int>(shown.PageSizes.size()));
    }
    EXPECT_EQ(view.ContentPages.front()->ContentItems.front()->itemLabel->GetText(), "CATEGORY 1");

    view.ActivatePage(std::vector<std::string>{});
    // With no names there is no page, yet the scroll view still has one child: a label in place of
    // the cards.
    EXPECT_TRUE(view.ContentPages.empty());
    ASSERT_EQ(view.scrollView->GetChildCount(), 1);
    EXPECT_TRUE(view.scrollView->GetChild(0).GetGameObject().GetComponent<Kelvo::UILabel>());
    EXPECT_FALSE(view.screenSwipe->IsSwipeEnabled);
}

TEST_F(CataloguePagesTest, ACardTellsItsUntranslatedNameAndTheSearchFieldIsReset) {
    CategoryViewController& view = *Controller.categories;
    view.ActivatePage({"Biology", "Chemistry"});
    view.SetSearchText("acid");
    std::vector<std::string> clicked;
    view.CategoryClicked += {Testing::Owner(), [&](const std::string& name) { clicked.push_back(name); }};
    view.ContentItems[1]->GetComponentInChildren<Kelvo::UIButton>()->OnClick();
    // The event carries the name as it was passed in, not the upper-case text that a card's label
    // shows.
    EXPECT_THAT(clicked, ElementsAre("Chemistry"));
    EXPECT_EQ(view.searchText->GetText(), "TYPE TO SEARCH");
}
