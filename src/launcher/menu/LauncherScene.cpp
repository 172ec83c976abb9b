#include "launcher/menu/LauncherScene.h"

#include "launcher/api/APIHandler.h"
#include "launcher/api/APIResponseHandler.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LanguageManager.h"
#include "launcher/host/MenuVoiceOvers.h"
#include "launcher/menu/AsyncImageLoader.h"
#include "launcher/menu/CataloguePages.h"
#include "launcher/menu/DescWindowView.h"
#include "launcher/menu/DialogWindows.h"
#include "launcher/menu/MenuController.h"
#include "launcher/menu/MenuEvents.h"
#include "launcher/menu/MenuLayout.h"
#include "launcher/menu/PortixScene.h"
#include "launcher/menu/ScreenFit.h"
#include "launcher/menu/ScrollCues.h"
#include "launcher/menu/Snackbar.h"
#include "platform/render/components/Camera.h"
#include "platform/render/textures/Image.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Layers.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/controls/UIPopupList.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/events/Dragging.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/layout/ChildLayouts.h"
#include "platform/widgets/layout/UIAnchor.h"
#include "platform/widgets/layout/UIFooter.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "platform/widgets/layout/UISwipePager.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

using namespace MenuLayout;
using Kelvo::GameObject;

constexpr int PageWidth = 1280;
constexpr int CardWidth = 340;
constexpr int CardHeight = 232;
constexpr std::array<Kelvo::Vector2, 6> CardPlaces{
    {{-380, 125}, {0, 125}, {380, 125}, {-380, -135}, {0, -135}, {380, -135}}};

/// The narrowest screen that the pages were laid out for, and the least room that they were laid out in.
constexpr Kelvo::Vector2 LaidOutUnits{853, 600};
/// The narrowest window that shows a page's BACK and search field side by side, with the heading below them.
constexpr float NarrowestWindow = 640;
/// The row of a page's heading, its BACK and its search field, from the top of the screen.
constexpr float HeadingRow = 60;
/// What the heading leaves at either side for BACK and the search field.
constexpr float HeadingInset = 280;
/// The room below the heading's row and above the row at the foot of a page.
constexpr float BelowHeading = 100;
constexpr float AboveFoot = 90;

/// Window depths, the later above the earlier.
namespace Depth {
constexpr int Screens = 1;
constexpr int Snackbar = 20;
constexpr int Popup = 30;
constexpr int Windows = 40;
constexpr int Warning = 50;
constexpr int ScrollCues = 60;
} // namespace Depth

/// A fixed text of the menu: the language manager asks for it in each language that the learner chooses, and shows it
/// in that language once it has come.
template <class Widget>
Widget& Translated(Widget& widget) {
    const Ptr<::Portix::Menu::Scripts::DataAndAPI::LanguageManager> languages =
        widget.GetGameObject().template GetComponentInParent<::Portix::Menu::Scripts::DataAndAPI::LanguageManager>(
            true);
    const Ptr<Kelvo::UILabel> label = widget.GetGameObject().template GetComponentInChildren<Kelvo::UILabel>(true);
    if (languages && label) {
        languages->AllMenuTexts.push_back(
            ::Portix::Menu::Scripts::Translations::TextMenuTranslation{label->GetText(), label});
    }
    return widget;
}

/// The BACK of a page, in the top left corner of what the window shows.
Kelvo::UIButton& AddBackButton(GameObject& screen, std::string name, GameObject& frame) {
    Kelvo::UIButton& back =
        Translated(AddButton(screen, std::move(name), {{-540, 300}, 150, 50}, "BACK", Palette::Secondary));
    PinToScreen(back.GetGameObject(), {0, 1}, {{95, -HeadingRow}, 150, 50}, frame.GetTransform());
    return back;
}

/// The X in a window's corner, whose cross is drawn large enough to read in a window drawn smaller.
Kelvo::UIButton& AddCloseButton(GameObject& window, Kelvo::Vector2 place) {
    return AddButton(window, "Back", {place, 56, 56}, "X", Palette::Secondary, 28);
}

/// A page with its six card places, to be copied for each page of cards.
Ref<GameObject> MakePageTemplate() {
    Ref<GameObject> page = GameObject::CreateTemplate("Page");
    page->SetLayer(Kelvo::Layers::GUI);
    auto& content = page->AddComponent<ContentPage>();
    for (std::size_t index = 0; index < CardPlaces.size(); ++index) {
        GameObject& place = AddGroup(*page, Format("Place{0}", index), CardPlaces[index]);
        content.contentPlaces.emplace_back(place.GetTransform());
    }
    return page;
}

template <class Card>
Ref<GameObject> MakeCardTemplate(std::string name, bool hasPicture) {
    Ref<GameObject> card = GameObject::CreateTemplate(std::move(name));
    card->SetLayer(Kelvo::Layers::GUI);
    Kelvo::UIButton& plate = AddButton(*card, "Plate", {{0, 0}, CardWidth, CardHeight}, "", Palette::Card);
    auto& item = card->AddComponent<Card>();
    if (hasPicture) {
        item.itemPicture = AddPicture(plate.GetGameObject(), "Picture", {{0, 22}, CardWidth - 20, CardHeight - 72});
    }
    item.itemLabel = AddText(plate.GetGameObject(), "Label", {{0, hasPicture ? -90.0f : 0.0f}, CardWidth - 28, 40}, "",
                             hasPicture ? 24 : 30);
    return card;
}

Ref<GameObject> MakeNoResultTemplate() {
    Ref<GameObject> holder = GameObject::CreateTemplate("NoResult");
    holder->SetLayer(Kelvo::Layers::GUI);
    Kelvo::UILabel& text = holder->AddComponent<Kelvo::UILabel>();
    text.SetDimensions(800, 60);
    text.SetFontSize(26);
    text.SetColor(Palette::MutedText);
    text.SetText("Nothing to show here yet.");
    return holder;
}

Ref<GameObject> MakeIndicatorTemplate() {
    Ref<GameObject> dot = GameObject::CreateTemplate("Indicator");
    dot->SetLayer(Kelvo::Layers::GUI);
    auto& sprite = dot->AddComponent<Kelvo::UISprite>();
    sprite.SetBuiltInSprite(Kelvo::BuiltInSprites::Disc);
    sprite.SetDimensions(12, 12);
    sprite.SetColor(Palette::MutedText);
    return dot;
}

/// The parts that both catalogue views have: header, pager with its pages, indicators and search field.
template <class View>
View& MakeSwipeView(GameObject& canvas, std::string name, std::string heading, const Ref<GameObject>& indicator) {
    GameObject& screen = AddGroup(canvas, std::move(name));
    screen.AddComponent<Kelvo::UIPanel>().SetDepth(Depth::Screens);
    // The rows along the top and the foot keep to what the window shows, where the cards need more than it.
    GameObject& frame = AddWindowFrame(screen);
    Kelvo::UILabel& title = Translated(AddText(screen, "Heading", {{0, 300}, 760, 50}, std::move(heading), 34));
    SpanTheTop(title.GetGameObject(), HeadingRow, 50, HeadingInset, frame.GetTransform());
    View& view = screen.AddComponent<View>();
    GameObject& area = AddGroup(screen, "Pages");
    // The cards as large as the room between the heading's row and the foot allows: three across in a wide window,
    // two across in a tall one.
    auto& fit = area.AddComponent<ScreenFit>();
    fit.OpensAtTheTop = true;
    fit.TopInset = BelowHeading;
    fit.BottomInset = AboveFoot;
    // A screen narrower than the pages were laid out for gives the heading a row of its own.
    auto& rows = *frame.GetComponent<WindowFrame>();
    rows.Heading = title.GetComponent<Kelvo::UIAnchor>();
    rows.Below = fit;
    rows.NarrowestRow = LaidOutUnits.x;
    rows.NarrowestFrame = NarrowestWindow;
    ScreenFit::Arrangement wide{Kelvo::Rect::FromMinMax({-560, -255}, {560, 245}), {}};
    ScreenFit::Arrangement tall{Kelvo::Rect::FromMinMax({-370, -385}, {370, 385}), {}};
    for (std::size_t index = 0; index < CardPlaces.size(); ++index) {
        const std::string name = Format("Place{0}", index);
        wide.Places.emplace_back(name, CardPlaces[index]);
        const auto row = static_cast<float>(index / 2);
        tall.Places.emplace_back(name, Kelvo::Vector2{index % 2 == 0 ? -190.0f : 190.0f, 260 - row * 260});
    }
    fit.Arrangements = {std::move(wide), std::move(tall)};
    GameObject& content = AddGroup(area, "Content");
    auto& pager = area.AddComponent<Kelvo::UISwipePager>();
    pager.Content = content.GetTransform();
    pager.PageWidth = PageWidth;
    fit.Pager = pager;
    view.scrollView = content.GetTransform();
    view.screenSwipe = pager;
    GameObject& dots = AddGroup(screen, "Pagination", {0, -300});
    PinToScreen(dots, {0.5f, 0}, {{0, 60}, 0, 0}, frame.GetTransform());
    view.pagination = dots.GetTransform();
    GameObject& indicatorCopy = indicator->Instantiate(screen.GetTransform());
    indicatorCopy.SetActive(false);
    view.toggle = indicatorCopy;
    GameObject& field =
        AddPlate(screen, "SearchField", {{440, 300}, 240, 44}, Palette::Card, Kelvo::BuiltInSprites::Rounded)
            .GetGameObject();
    PinToScreen(field, {1, 1}, {{-140, -HeadingRow}, 240, 44}, frame.GetTransform());
    Kelvo::UILabel& text = AddText(field, "SearchText", {{0, 0}, 210, 36}, "", 18, Palette::MutedText);
    text.SetOverflow(Kelvo::TextOverflow::ClampContent);
    Kelvo::WidgetTools::AddWidgetCollider(field);
    auto& input = field.AddComponent<Kelvo::UIInput>();
    input.SetLabel(text);
    input.SetPlaceholder("TYPE TO SEARCH");
    view.searchText = text;
    view.searchInput = input;
    return view;
}

void MakeCataloguePages(GameObject& canvas, MenuController& controller) {
    GameObject& creatorObject = AddGroup(canvas, "PageCreator");
    auto& creator = creatorObject.AddComponent<PageCreator>();
    creator.PageTemplate = MakePageTemplate();
    creator.CategoryCardTemplate = MakeCardTemplate<CategoryContentItem>("CategoryCard", false);
    creator.SimulationCardTemplate = MakeCardTemplate<SimulationContentItem>("SimulationCard", true);
    creator.NoResultTemplate = MakeNoResultTemplate();
    const Ref<GameObject> indicator = MakeIndicatorTemplate();

    auto& categories = MakeSwipeView<CategoryViewController>(canvas, "Categories", "CHOOSE A CATEGORY", indicator);
    GameObject& categoriesFrame = categories.GetTransform().Find("Frame")->GetGameObject();
    categories.returnButton = AddBackButton(categories.GetGameObject(), "Return", categoriesFrame);
    GameObject& language = AddPlate(categories.GetGameObject(), "Language", {{-540, -300}, 170, 44}, Palette::Card,
                                    Kelvo::BuiltInSprites::Rounded)
                               .GetGameObject();
    PinToScreen(language, {0, 0}, {{105, 60}, 170, 44}, categoriesFrame.GetTransform());
    Kelvo::WidgetTools::AddWidgetCollider(language);
    auto& dropdown = language.AddComponent<Kelvo::UIPopupList>();
    dropdown.OpensUpward = true;
    dropdown.Caption = AddText(language, "Caption", {{0, 0}, 150, 36}, "", 18);
    categories.languageDropdown = dropdown;
    categories.GetGameObject().SetActive(false);
    controller.categories = categories;

    auto& simulations =
        MakeSwipeView<SimulationsViewController>(canvas, "Simulations", "CHOOSE A SIMULATION", indicator);
    simulations.returnButton =
        AddBackButton(simulations.GetGameObject(), "Return", simulations.GetTransform().Find("Frame")->GetGameObject());
    simulations.GetGameObject().SetActive(false);
    controller.simulations = simulations;
}

void MakeSignIn(GameObject& canvas, MenuController& controller) {
    GameObject& panel = AddGroup(canvas, "SignIn");
    panel.AddComponent<Kelvo::UIPanel>().SetDepth(Depth::Screens);
    // The form keeps its size where the window is as high as the menu's screen, and grows to fill a tall one.
    GameObject& screen = AddGroup(panel, "Form");
    auto& fit = screen.AddComponent<ScreenFit>();
    fit.MaxScale = 1.5f;
    fit.LeftInset = fit.RightInset = 40;
    fit.TopInset = fit.BottomInset = 0;
    fit.Arrangements.push_back({Kelvo::Rect::FromMinMax({-280, -360}, {280, 360}), {}});
    // A lower screen than that keeps the form at its size, moved as far up as it must, while the plate fits.
    fit.Arrangements.push_back({Kelvo::Rect::FromMinMax({-280, -340}, {280, 240}), {}, 1});
    // The plate leaves the status three lines below LOG IN, what the learner can do without a keyring or a server, and
    // below it the way to the labs that play without the server.
    AddPlate(screen, "Plate", {{0, -50}, 540, 580}, Palette::Window);
    AddText(screen, "Title", {{0, 180}, 460, 60}, "QUINTOR", 48);
    Translated(
        AddText(screen, "Subtitle", {{0, 128}, 460, 32}, "Sign in to your virtual laboratory", 20, Palette::MutedText));
    auto& window = panel.AddComponent<SignInWindow>();
    window.emailInput = AddInput(screen, "Email", {{0, 50}, 440, 58}, "E-mail", false);
    window.passwordInput = AddInput(screen, "Password", {{0, -26}, 440, 58}, "Password", true);
    window.signInButton =
        Translated(AddButton(screen, "SignInButton", {{0, -116}, 440, 62}, "LOG IN", Palette::Accent, 24));
    Kelvo::UILabel& status = AddText(screen, "Status", {{0, -210}, 480, 88}, "", 18, Palette::MutedText);
    // The status may name what the learner typed, whose brackets are the learner's, not the label's markup.
    status.SetHasMarkup(false);
    window.statusText = status;
    window.offlineButton =
        Translated(AddButton(screen, "OfflineButton", {{0, -294}, 300, 52}, "PLAY OFFLINE", Palette::Secondary, 20));
    window.offlineButton->GetGameObject().SetActive(false);
    panel.SetActive(false);
    controller.signIn = window;
}

/// The lab's page below its BACK: the screenshots beside the text and buttons where the window is wide, above them
/// where it is tall.
ScreenFit& ArrangeDescription(GameObject& content) {
    auto& fit = content.AddComponent<ScreenFit>();
    fit.OpensAtTheTop = true;
    fit.TopInset = BelowHeading;
    // A tall window draws the stack larger, as far as its width allows; the page beside keeps its size.
    fit.MaxScale = 1.3f;
    ScreenFit::Arrangement beside{Kelvo::Rect::FromMinMax({-595, -290}, {505, 250}), {}, 1};
    // The stack leaves room at its foot for the download bar, which rises at the foot of the screen.
    ScreenFit::Arrangement above{Kelvo::Rect::FromMinMax({-285, -585}, {285, 515}), {}};
    for (const Ptr<Kelvo::Transform>& piece : content.GetTransform().GetChildren()) {
        const Kelvo::Vector2 place = piece->GetLocalPosition().XY();
        const std::string& name = piece->GetGameObject().GetName();
        beside.Places.emplace_back(name, place);
        // The screenshots go to the top, the title, text and buttons below them, all aligned on one left edge.
        const bool isPicture = name.starts_with("Picture");
        above.Places.emplace_back(name, place + (isPicture ? Kelvo::Vector2{310, 279} : Kelvo::Vector2{-220, -229}));
    }
    fit.Arrangements = {std::move(beside), std::move(above)};
    return fit;
}

void MakeDescriptionPage(GameObject& canvas, MenuController& controller) {
    GameObject& panel = AddGroup(canvas, "Description");
    panel.AddComponent<Kelvo::UIPanel>().SetDepth(Depth::Screens);
    auto& page = panel.AddComponent<DescWindowView>();
    page.backButton = AddBackButton(panel, "Back", AddWindowFrame(panel));
    GameObject& screen = AddGroup(panel, "Content");
    AddPlate(screen, "PicturePlate", {{-335, 95}, 510, 276}, Palette::Card);
    page.pictures.emplace_back(AddPicture(screen, "Picture0", {{-335, 95}, 490, 255}));
    AddPlate(screen, "PicturePlate1", {{-465, -155}, 250, 132}, Palette::Card);
    page.pictures.emplace_back(AddPicture(screen, "Picture1", {{-465, -155}, 236, 118}));
    AddPlate(screen, "PicturePlate2", {{-205, -155}, 250, 132}, Palette::Card);
    page.pictures.emplace_back(AddPicture(screen, "Picture2", {{-205, -155}, 236, 118}));
    // The right column is aligned on its left edge, and the main button grows to the right with its label: the
    // column leaves room for the longest label, "OTHER DOWNLOAD IN PROGRESS".
    constexpr float Column = -60;
    Kelvo::UILabel& title =
        AddText(screen, "Title", {{Column, 215}, 560, 64}, "", 36, Palette::Text, Kelvo::TextAlignment::Left);
    title.SetPivot(Kelvo::Pivot::Left);
    page.titleText = title;
    Kelvo::UILabel& text = AddText(screen, "Description", {{Column, 175}, 560, 230}, "", 24, Palette::MutedText,
                                   Kelvo::TextAlignment::Left);
    text.SetPivot(Kelvo::Pivot::TopLeft);
    page.mainTextArea = text;
    Kelvo::UIButton& readMore =
        Translated(AddButton(screen, "ReadMore", {{Column, -85}, 200, 44}, "READ MORE", Palette::Secondary, 24));
    readMore.GetComponent<Kelvo::UIWidget>()->SetPivot(Kelvo::Pivot::Left);
    page.readMoreButton = readMore;
    Kelvo::UIButton& main = AddButton(screen, "MainButton", {{Column, -170}, 415, 64}, "", Palette::Accent, 24);
    main.GetComponent<Kelvo::UIWidget>()->SetPivot(Kelvo::Pivot::Left);
    page.mainButton = main;
    page.mainBtnText = main.GetComponentInChildren<Kelvo::UILabel>();
    Kelvo::UIButton& secondary = AddButton(screen, "ResumeButton", {{Column, -255}, 300, 56}, "", Palette::Secondary);
    secondary.GetComponent<Kelvo::UIWidget>()->SetPivot(Kelvo::Pivot::Left);
    page.secondaryButton = secondary;
    page.secondaryBtnText = secondary.GetComponentInChildren<Kelvo::UILabel>();
    Kelvo::UIButton& cancel =
        Translated(AddButton(screen, "Cancel", {{Column, -255}, 200, 52}, "CANCEL", Palette::Danger));
    cancel.GetComponent<Kelvo::UIWidget>()->SetPivot(Kelvo::Pivot::Left);
    page.cancelButton = cancel;
    GameObject& bar = AddGroup(screen, "DownloadBar", {Column, -122});
    AddPlate(bar, "Track", {{0, 0}, 415, 12}, Palette::Card, Kelvo::BuiltInSprites::Rounded)
        .SetPivot(Kelvo::Pivot::Left);
    Kelvo::UISprite& fill = AddPlate(bar, "Fill", {{0, 0}, 415, 12}, Palette::Accent, Kelvo::BuiltInSprites::Rounded);
    fill.SetPivot(Kelvo::Pivot::Left);
    fill.SetSpriteType(Kelvo::SpriteType::Filled);
    fill.SetFillDirection(Kelvo::SpriteFillDirection::Horizontal);
    fill.SetDepth(3);
    fill.SetFillAmount(0);
    page.progressBar = fill;
    page.downloadBar = bar;
    ArrangeDescription(screen).Growing.emplace_back(main.GetTransform());

    // The text runs in lines short enough to read with ease, in a window that a narrow screen draws whole.
    GameObject& popupObject = AddModal(canvas, "ReadMore", 700, 560, Depth::Popup);
    auto& popup = popupObject.AddComponent<DescPopUpController>();
    popup.greyCanvas = popupObject.GetTransform().Find("Shade")->GetGameObject();
    GameObject& scroller = AddGroup(popupObject, "Scroll", {0, 30});
    auto& clip = scroller.AddComponent<Kelvo::UIPanel>();
    clip.Clipping = Kelvo::PanelClipping::SoftClip;
    clip.BaseClipRegion = {0, 0, 640, 420};
    clip.SetDepth(Depth::Popup + 1);
    popup.scrollRect = scroller.AddComponent<Kelvo::UIScrollView>();
    Kelvo::UILabel& body =
        AddText(scroller, "Text", {{0, 200}, 620, 400}, "", 20, Palette::Text, Kelvo::TextAlignment::Left);
    body.SetPivot(Kelvo::Pivot::Top);
    body.SetOverflow(Kelvo::TextOverflow::ResizeHeight);
    popup.textArea = body;
    popup.backButton = Translated(AddButton(popupObject, "Close", {{0, -235}, 200, 52}, "CLOSE", Palette::Secondary));
    popupObject.SetActive(false);
    page.descPopUp = popup;
    panel.SetActive(false);
    controller.description = page;
}

WarningWindowController& MakeWarningWindow(GameObject& canvas) {
    GameObject& window = AddModal(canvas, "Warning", 700, 400, Depth::Warning);
    auto& warning = window.AddComponent<WarningWindowController>();
    warning.windowLabel = AddText(window, "Title", {{0, 140}, 620, 50}, "", 32);
    warning.warningText = AddText(window, "Body", {{0, 30}, 620, 150}, "", 21, Palette::MutedText);
    Kelvo::UIButton& main = AddButton(window, "Main", {{0, -130}, 300, 60}, "", Palette::Accent);
    warning.mainButton = main;
    warning.buttonLabel = main.GetComponentInChildren<Kelvo::UILabel>();
    GameObject& secondHolder = AddGroup(window, "Second");
    Kelvo::UIButton& second = AddButton(secondHolder, "SecondButton", {{170, -130}, 300, 60}, "", Palette::Secondary);
    main.GetTransform().SetLocalPosition({0, -130, 0});
    warning.secondButton = second;
    warning.secondButtonLabel = second.GetComponentInChildren<Kelvo::UILabel>();
    warning.backButton = AddCloseButton(window, {310, 160});
    window.SetActive(false);
    return warning;
}

NotSupportedLanguageController& MakeNotSupportedLanguageWindow(GameObject& canvas) {
    GameObject& window = AddModal(canvas, "NotSupportedLanguage", 700, 360, Depth::Warning);
    auto& notice = window.AddComponent<NotSupportedLanguageController>();
    notice.bodyText = AddText(window, "Body", {{0, 60}, 620, 160}, "", 22, Palette::MutedText);
    Kelvo::UIButton& back = AddButton(window, "Cancel", {{-150, -110}, 260, 60}, "", Palette::Secondary);
    notice.backButton = back;
    notice.backLabel = back.GetComponentInChildren<Kelvo::UILabel>();
    Kelvo::UIButton& confirm = AddButton(window, "Confirm", {{150, -110}, 260, 60}, "", Palette::Accent);
    notice.confirmButton = confirm;
    notice.confirmLabel = confirm.GetComponentInChildren<Kelvo::UILabel>();
    window.SetActive(false);
    return notice;
}

SmallWindowController& MakeCourseWindow(GameObject& canvas) {
    GameObject& window = AddModal(canvas, "Courses", 620, 540, Depth::Windows);
    auto& courses = window.AddComponent<SmallWindowController>();
    Kelvo::UIWidget& plate = *window.GetTransform().Find("Plate")->GetGameObject().GetComponent<Kelvo::UIWidget>();
    courses.mainLayoutElement = plate;
    // The window grows with the courses, and is drawn smaller where the screen is lower than it has grown.
    window.GetComponent<ScreenFit>()->Growing.emplace_back(plate.GetTransform());
    // The title, X and the list keep to the top of the plate as it grows.
    GameObject& top = AddGroup(window, "Top");
    auto& anchor = top.AddComponent<Kelvo::UIAnchor>();
    anchor.Target = plate.GetTransform();
    anchor.AnchorMin = anchor.AnchorMax = {0.5f, 1};
    anchor.Apply();
    Translated(AddText(top, "Title", {{0, -50}, 560, 50}, "SELECT COURSE", 32));
    // One course a row, below the title; beyond the six rows of the tallest window the list scrolls.
    constexpr float Row = 105;
    constexpr int RowsShown = 6;
    GameObject& view = AddGroup(top, "View", {0, -100 - Row * RowsShown / 2});
    auto& clip = view.AddComponent<Kelvo::UIPanel>();
    clip.Clipping = Kelvo::PanelClipping::SoftClip;
    clip.BaseClipRegion = {0, 0, 560, Row * RowsShown};
    clip.SetDepth(Depth::Windows + 1);
    auto& scroll = view.AddComponent<Kelvo::UIScrollView>();
    scroll.SetEnabled(false);
    courses.scrollRect = scroll;
    GameObject& list = AddGroup(view, "List", {0, (Row * RowsShown - Row) / 2});
    auto& rows = list.AddComponent<Kelvo::UIGrid>();
    rows.Columns = 1;
    rows.CellSize = {520, Row};
    rows.LayoutPivot = Kelvo::Pivot::TopLeft;
    courses.scrollView = list.GetTransform();
    Ref<GameObject> buttonTemplate = GameObject::CreateTemplate("CourseButton");
    buttonTemplate->SetLayer(Kelvo::Layers::GUI);
    AddButton(*buttonTemplate, "Button", {{0, 0}, 520, static_cast<int>(Row) - 12}, "", Palette::Card, 24)
        .GetGameObject()
        .AddComponent<Kelvo::UIDragScrollView>();
    courses.buttonTemplate = buttonTemplate;
    courses.backButton = AddCloseButton(top, {260, -50});
    window.SetActive(false);
    return courses;
}

RegionSelectionWindowController& MakeRegionWindow(GameObject& canvas) {
    GameObject& window = AddModal(canvas, "Regions", 700, 420, Depth::Windows);
    // The window is laid out in units of its own, of which 615 make its default height.
    GameObject& content = AddGroup(window, "Content");
    content.GetTransform().SetLocalScale({0.6f, 0.6f, 1});
    auto& regions = window.AddComponent<RegionSelectionWindowController>();
    regions.layoutElement = window.GetTransform().Find("Plate")->GetGameObject().GetComponent<Kelvo::UIWidget>();
    // The plate grows by a row for every two more regions.
    window.GetComponent<ScreenFit>()->Growing.emplace_back(regions.layoutElement->GetTransform());
    Translated(AddText(content, "Title", {{0, 230}, 1000, 70}, "SELECT YOUR DATA REGION", 46));
    GameObject& buttons = AddGroup(content, "Buttons");
    regions.buttonsParent = buttons.GetTransform();
    regions.leftTemplateButton = AddButton(buttons, "Left", {{-250, 80}, 460, 120}, "", Palette::Card, 36);
    regions.rightTemplateButton = AddButton(buttons, "Right", {{250, 80}, 460, 120}, "", Palette::Card, 36);
    // The window puts its back button at its home, lower by a row for every two more regions; the holder brings that
    // home onto the plate, below the buttons.
    GameObject& back = AddGroup(content, "BackHolder", {0, 375});
    regions.backButton = Translated(AddButton(back, "Back", {{0, -725}, 300, 90}, "BACK", Palette::Secondary, 34));
    window.SetActive(false);
    return regions;
}

LogoutPromptWindowController& MakeLogoutPrompt(GameObject& canvas) {
    GameObject& window = AddModal(canvas, "LogoutPrompt", 700, 420, Depth::Windows);
    window.SetActive(false);
    auto& prompt = window.AddComponent<LogoutPromptWindowController>();
    prompt.confirmationText = AddText(window, "Text", {{0, 50}, 620, 240}, "", 20, Palette::MutedText);
    prompt.continueButton = Translated(AddButton(window, "Continue", {{150, -140}, 260, 60}, "CONTINUE"));
    prompt.switchAccountButton =
        Translated(AddButton(window, "Logout", {{-150, -140}, 260, 60}, "LOGOUT", Palette::Secondary));
    prompt.backButton = AddCloseButton(window, {310, 170});
    return prompt;
}

/// Keeps a piece of the download bar on a band of the bar's plate: from `left` units inside its left edge to `right`
/// units inside its right edge, `height` high with its middle `up` units above the plate's.
void SpanTheBar(GameObject& piece, float left, float right, float up, float height) {
    auto& anchor = piece.GetOrAddComponent<Kelvo::UIAnchor>();
    anchor.AnchorMin = {0, 0.5f};
    anchor.AnchorMax = {1, 0.5f};
    anchor.OffsetMin = {left, up - height / 2};
    anchor.OffsetMax = {-right, up + height / 2};
    anchor.Apply();
}

Snackbar& MakeSnackbar(GameObject& canvas) {
    GameObject& holder = AddGroup(canvas, "SnackbarHolder");
    auto& snackbar = holder.AddComponent<Snackbar>();
    GameObject& bar = AddGroup(holder, "Snackbar");
    auto& group = bar.AddComponent<Kelvo::UIPanel>();
    group.SetDepth(Depth::Snackbar);
    snackbar.canvasGroup = group;
    // The bar keeps to the foot of the window, however the menu is scrolled, and narrows with a narrow window; the
    // menu scrolls on past its foot, so that what the bar lies over can be brought above it.
    Kelvo::UISprite& plate = AddPlate(bar, "Plate", {{0, 0}, 640, 68}, Palette::Window);
    plate.SetDepth(1);
    plate.GetGameObject().AddComponent<Kelvo::UIFooter>();
    // The plate catches the pointer, so that a click on the bar reaches nothing of the screen under it.
    Kelvo::WidgetTools::AddWidgetCollider(plate.GetGameObject());
    GameObject& onPlate = plate.GetGameObject();
    constexpr float GoToWidth = 140;
    constexpr float Inset = 20;
    constexpr float BesideGoTo = GoToWidth + 2 * Inset;
    Kelvo::UILabel& label =
        AddText(onPlate, "Label", {{0, 10}, 380, 30}, "", 20, Palette::Text, Kelvo::TextAlignment::Left);
    SpanTheBar(label.GetGameObject(), Inset, BesideGoTo, 10, 30);
    snackbar.label = label;
    SpanTheBar(
        AddPlate(onPlate, "Track", {{0, -16}, 380, 8}, Palette::Card, Kelvo::BuiltInSprites::Rounded).GetGameObject(),
        Inset, BesideGoTo, -16, 8);
    Kelvo::UISprite& fill =
        AddPlate(onPlate, "Fill", {{0, -16}, 380, 8}, Palette::Accent, Kelvo::BuiltInSprites::Rounded);
    SpanTheBar(fill.GetGameObject(), Inset, BesideGoTo, -16, 8);
    fill.SetSpriteType(Kelvo::SpriteType::Filled);
    fill.SetFillAmount(0);
    fill.SetDepth(3);
    snackbar.progressBar = fill;
    Kelvo::UIButton& goTo =
        Translated(AddButton(onPlate, "GoTo", {{0, 0}, static_cast<int>(GoToWidth), 46}, "GO TO", Palette::Accent, 18));
    auto& atTheRight = goTo.GetGameObject().AddComponent<Kelvo::UIAnchor>();
    atTheRight.AnchorMin = atTheRight.AnchorMax = {1, 0.5f};
    atTheRight.OffsetMin = {-Inset - GoToWidth, -23};
    atTheRight.OffsetMax = {-Inset, 23};
    atTheRight.Apply();
    snackbar.goToButton = goTo;
    bar.SetActive(false);
    return snackbar;
}

/// The buttons at the window's edges past which the menu goes on, above whatever the menu shows.
void MakeScrollCues(GameObject& canvas) {
    GameObject& holder = AddGroup(canvas, "ScrollCues");
    holder.AddComponent<Kelvo::UIPanel>().SetDepth(Depth::ScrollCues);
    auto& cues = holder.AddComponent<ScrollCues>();
    constexpr int Across = 40;
    constexpr int Along = 96;
    const auto addCue = [&](std::string name, float turn) -> Kelvo::UIButton& {
        Kelvo::UIButton& cue =
            AddButton(holder, std::move(name), {{0, 0}, Across, Along}, "›", Palette::Secondary.WithAlpha(0.9f), 32);
        cue.GetTransform().SetLocalRotation(Kelvo::Quaternion::Euler(0, 0, turn));
        cue.GetGameObject().SetActive(false);
        return cue;
    };
    // One chevron, pointing right, turned to point the way that each cue scrolls.
    cues.Right = addCue("MoreToTheRight", 0);
    cues.Up = addCue("MoreAbove", 90);
    cues.Left = addCue("MoreToTheLeft", 180);
    cues.Down = addCue("MoreBelow", 270);
}

void AddServices(GameObject& root) {
    root.AddComponent<DataAndAPI::APIResponseHandler>();
    root.AddComponent<DataAndAPI::APIHandler>();
    auto& store = root.AddComponent<DataAndAPI::DataController>();
    store.defaultThumbnailTexture = MakeDefaultThumbnail();
    store.simObjectsContainer = GameObject::Create("Simulations", root.GetTransform()).GetTransform();
    root.AddComponent<::Portix::Menu::Scripts::DataAndAPI::LanguageManager>();
    // The spoken lines of the menu, in the language just set up.
    root.AddComponent<::Portix::Menu::Scripts::Translations::VoiceOverManager>();
    root.AddComponent<AsyncImageLoader>();
    root.AddComponent<MenuEventsDispatcher>();
}

} // namespace

Ref<Kelvo::Texture> MakeDefaultThumbnail() {
    // A quiet two-tone gradient, so that a card without its screenshot still looks finished.
    constexpr int Width = 64;
    constexpr int Height = 36;
    Kelvo::Image image(Width, Height, {0, 0, 0, 255});
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const float share = (static_cast<float>(x) / Width + static_cast<float>(y) / Height) / 2;
            image.At(x, y) = Kelvo::Color32::From(Kelvo::Color::Lerp(Palette::Card, Palette::Secondary, share));
        }
    }
    return Make<Kelvo::Texture2D>(std::move(image));
}

static GameObject& MakeCamera(GameObject& root) {
    GameObject& cameraObject = GameObject::Create("MenuCamera", root.GetTransform());
    cameraObject.SetLayer(Kelvo::Layers::GUI);
    auto& camera = cameraObject.AddComponent<Kelvo::Camera>();
    camera.IsOrthographic = true;
    camera.OrthographicSize = 1;
    camera.NearClipPlane = -100;
    camera.FarClipPlane = 500;
    camera.Depth = 30;
    camera.ClearFlags = Kelvo::CameraClearFlags::SolidColor;
    camera.BackgroundColor = Palette::Backdrop;
    camera.CullingMask = Kelvo::Layers::MaskOf(Kelvo::Layers::GUI);
    cameraObject.AddComponent<Kelvo::UICamera>();
    return cameraObject;
}

static GameObject& MakeCanvas(GameObject& cameraObject) {
    GameObject& canvas = GameObject::Create("Canvas", cameraObject.GetTransform());
    canvas.SetLayer(Kelvo::Layers::GUI);
    auto& root = canvas.AddComponent<Kelvo::UIRoot>();
    root.Scaling = Kelvo::RootScaling::Constrained;
    root.ManualHeight = 720;
    // The pages hold in 4:3 and spread to the edges of a wider window; a window narrower than that makes the screen
    // taller, and the pages use the height.
    root.ManualWidth = 960;
    // A window too small for that shows fewer units, at a size where the menu's smallest text, a list's 16, is still
    // drawn 12 pixels high: the parts of each screen make do with the room, down to the fewest units that they are
    // laid out for, and a window that shows fewer than those scrolls.
    root.SmallestUnit = 0.75f;
    root.FewestUnits = LaidOutUnits;
    // Where the screen scrolls only across, as a narrow window shows it, the wheel and the page keys take it across.
    root.IsWheelAcrossWhereOnlyAcross = true;
    // Unless what the window shows, at least 640 units across, holds every part shown at a size that reads: then the
    // window shows them whole, and nothing lies beyond it.
    auto& room = canvas.AddComponent<ScreenRoom>();
    room.FewestUnits = LaidOutUnits;
    room.LeastShown = {NarrowestWindow, LaidOutUnits.y};
    canvas.AddComponent<Kelvo::UIPanel>();
    return canvas;
}

GameObject& BuildMenuCanvas(GameObject& root) {
    return MakeCanvas(MakeCamera(root));
}

GameObject& BuildLauncherScene() {
    if (const Ptr<PortixScene> registered = PortixScene::Instance()) {
        // Back from a simulation: the new copy of the root gives way, and the menu that survived shows again.
        GameObject::Create("PortixScene").AddComponent<PortixScene>();
        return registered->GetGameObject();
    }
    GameObject& root = GameObject::Create("PortixScene");
    root.SetActive(false);
    // The player keeps an autosave of each simulation on this device, so the menu offers to resume it.
    root.AddComponent<PortixScene>().IsSavingEnabled = true;
    AddServices(root);
    GameObject& canvas = BuildMenuCanvas(root);
    auto& controller = canvas.AddComponent<MenuController>();
    MakeSignIn(canvas, controller);
    MakeCataloguePages(canvas, controller);
    MakeDescriptionPage(canvas, controller);
    controller.snackbar = MakeSnackbar(canvas);
    controller.courseWindow = MakeCourseWindow(canvas);
    controller.regionWindow = MakeRegionWindow(canvas);
    controller.logoutPrompt = MakeLogoutPrompt(canvas);
    controller.warningWindow = MakeWarningWindow(canvas);
    controller.notSupportedLanguage = MakeNotSupportedLanguageWindow(canvas);
    MakeScrollCues(canvas);
    root.SetActive(true);
    return root;
}

} // namespace Quintor::Portix::Menu::Scripts
