/*
 * Draws the launcher's menu into a 1280 by 720 picture and compares single pixels with the colours
 * of the menu's palette. The fixture registers the types before it builds the scene, then keeps
 * the scene's controller as the handle through which a test opens and hides windows. After such a
 * change a test runs frames and draws again before it reads a pixel, since a pixel shows only what
 * was last drawn.
 */
#include "launcher/LauncherTypes.h"
#include "launcher/menu/CataloguePages.h"
#include "launcher/menu/DialogWindows.h"
#include "launcher/menu/LauncherScene.h"
#include "launcher/menu/MenuController.h"
#include "launcher/menu/MenuLayout.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneTypes.h"
#include "platform/widgets/WidgetTypes.h"
#include "support/DrawingTest.h"

using namespace Quintor::Portix::Menu::Scripts;
using Kelvo::Color;

namespace {

class MenuPictureTest : public Testing::DrawingTest {
protected:
    MenuPictureTest() : DrawingTest(1280, 720) {
        Kelvo::RegisterSceneTypes();
        Kelvo::RegisterRenderTypes();
        Kelvo::RegisterWidgetTypes();
        Quintor::Portix::RegisterLauncherTypes();
        Controller = BuildLauncherScene().GetComponentInChildren<MenuController>(true);
        RunFrames(2);
    }

    /// A pixel of the menu, from its middle in menu units.
    Color MenuColorAt(Kelvo::Vector2 point) const {
        // Adding half of 1280 and of 720 moves the origin from the middle to the picture's edge:
        // {-600, 330} is read at pixel (40, 690).
        return ColorAt(static_cast<int>(point.x) + 640, static_cast<int>(point.y) + 360);
    }

    Weak<MenuController> Controller;
};

} // namespace

TEST_F(MenuPictureTest, TheSignInFormShowsItsFieldsAndButtonOnTheMenuBackdrop) {
    Draw();
    (void)Testing::CapturePicture("launcher-sign-in");
    EXPECT_THAT(MenuColorAt({-600, 330}), Testing::Looks(MenuLayout::Palette::Backdrop));
    EXPECT_THAT(MenuColorAt({-200, -116}), Testing::Looks(MenuLayout::Palette::Accent, 0.05f));
    EXPECT_THAT(MenuColorAt({150, 50}), Testing::Looks(MenuLayout::Palette::Field, 0.05f));
}

TEST_F(MenuPictureTest, TheCategoriesShowSixCardsOnAPageAndAWarningCoversThem) {
    Controller->signIn->Hide();
    Controller->categories->ActivatePage(
        {"Biology", "Chemistry", "Physics", "Earth Science", "Astronomy", "Demo", "Engineering"});
    RunFrames(2);
    Draw();
    (void)Testing::CapturePicture("launcher-categories");
    EXPECT_THAT(MenuColorAt({-380, 60}), Testing::Looks(MenuLayout::Palette::Card, 0.05f));

    // The categories are not hidden first, so the warning has to cover them.
    Controller->warningWindow->InitWarningWindow(WarningType::LoginError_WrongEmailOrPassword, "", false);
    RunFrames(2);
    Draw();
    (void)Testing::CapturePicture("launcher-warning");
    EXPECT_THAT(MenuColorAt({0, -130}), Testing::Looks(MenuLayout::Palette::Accent, 0.05f));
}
