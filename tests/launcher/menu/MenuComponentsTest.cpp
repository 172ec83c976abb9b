/*
 * Exercises the small parts of the launcher's menu: snackbar, typed text, transitions, hover and
 * click feedback, sounds, caret, material values and rig switching. The tests come in two kinds.
 * Those on MenuComponentsTest call a component's methods directly and let time run, while those on
 * MenuFeedbackTest put a hit area on an overlay and move the pointer over it. Most checks are
 * about timing, so the waits are chosen to fall clearly before or after the end of a fade or
 * timer. Components that need their fields on activation are built on an inactive object, which is
 * switched on last.
 */
#include "launcher/menu/MenuComponents.h"

#include "launcher/menu/MenuLayout.h"
#include "launcher/menu/MenuTest.h"
#include "launcher/menu/Snackbar.h"
#include "net/http/WebRequest.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/ShaderValues.h"
#include "platform/scene/Time.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "support/WidgetTest.h"

using namespace Quintor::Portix::Menu::Scripts;
using namespace Quintor::Portix::Menu::Scripts::MenuLayout;
using Kelvo::GameObject;

namespace {

class MenuComponentsTest : public Testing::MenuTest {
protected:
    // Wires a snackbar by hand with short times: a message stays for 1 s and then fades out
    // quickly. The tests' waits of 0.4, 0.8 and 0.6 s depend on these values, so change them
    // together. The component sits on the holder rather than the bar, so it keeps running while
    // the bar is hidden, which is how the bar starts out.
    Snackbar& MakeSnackbar() {
        GameObject& holder = GameObject::Create("Holder");
        auto& snackbar = holder.AddComponent<Snackbar>();
        GameObject& bar = AddGroup(holder, "Bar");
        snackbar.canvasGroup = bar.AddComponent<Kelvo::UIPanel>();
        snackbar.label = AddText(bar, "Label", {}, "", 20);
        snackbar.progressBar = AddPlate(bar, "Fill", {{0, 0}, 100, 8}, Palette::Accent);
        snackbar.goToButton = AddButton(bar, "GoTo", {}, "GO TO");
        snackbar.animInSpeed = 0.2f;
        snackbar.animOutSpeed = 0.2f;
        snackbar.timeToStayVisibleAfterAlert = 1;
        bar.SetActive(false);
        return snackbar;
    }
};

} // namespace

TEST(GenerateBodyTest, JoinsThePairsInKeyOrderUnescaped) {
    const auto request = Make<Kelvo::WebRequest>("http://localhost/");
    // The pairs are given as b, a and come out as a, b, so the order is that of the keys. A space
    // or an ampersand inside a value passes through as it is, and an empty set of pairs gives no
    // "?" either.
    EXPECT_EQ(Extensions::GenerateBody(*request, {{"b", "2"}, {"a", "1"}}), "?a=1&b=2");
    EXPECT_EQ(Extensions::GenerateBody(*request, {{"q", "a b&c"}}), "?q=a b&c");
    EXPECT_EQ(Extensions::GenerateBody(*request, {}), "");
}

TEST_F(MenuComponentsTest, TheSnackbarFadesInOnceAndItsButtonWorksOnlyAfterTheFade) {
    Snackbar& snackbar = MakeSnackbar();
    int goTo = 0;
    snackbar.GoToButtonClicked += {Testing::Owner(), [&] { ++goTo; }};
    snackbar.ActivateSnackbarWhileDownloading();
    RunFrames(2);
    snackbar.ActivateSnackbarWhileDownloading();
    // Calls the button's handler directly, without the pointer. The fade has only run for two
    // frames, so the click must be swallowed; the same call after the fade raises the event once.
    snackbar.goToButton->OnClick();
    EXPECT_EQ(goTo, 0);
    EXPECT_LT(snackbar.canvasGroup->GetAlpha(), 1);
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(snackbar.canvasGroup->GetAlpha(), 1);
    EXPECT_EQ(snackbar.label->GetText(), "Download in progress...");
    snackbar.goToButton->OnClick();
    EXPECT_EQ(goTo, 1);

    snackbar.SetProgressBarValue("Engine_ABC", 0.25f);
    EXPECT_FLOAT_EQ(snackbar.progressBar->GetFillAmount(), 0.25f);
    // Completion starts the 1 s timer. At 0.8 s the bar must still be there; at 1.4 s both the
    // stay and the fade out are over. Hiding the bar does not reset the state, which stays
    // Downloaded.
    snackbar.OnDownloadCompleted();
    EXPECT_EQ(snackbar.label->GetText(), "Download complete!");
    RunSeconds(0.8);
    EXPECT_TRUE(snackbar.canvasGroup->GetGameObject().IsActiveSelf());
    RunSeconds(0.6);
    EXPECT_FALSE(snackbar.canvasGroup->GetGameObject().IsActiveSelf());
    EXPECT_EQ(snackbar.GetCurrentDisplayState(), Snackbar::DisplayState::Downloaded);
}

TEST_F(MenuComponentsTest, ACompletedDownloadOfAHiddenSnackbarChangesItsTextButStartsNoTimer) {
    Snackbar& snackbar = MakeSnackbar();
    snackbar.DeactivateSnackbar();
    // The text changes although nobody can see it. The 2 s are longer than the stay and the fade
    // together, so a timer started by mistake would have run its full course by then. Only the
    // explicit deactivation that follows sets the state to NotActive.
    snackbar.OnDownloadCompleted();
    EXPECT_EQ(snackbar.label->GetText(), "Download complete!");
    RunSeconds(2);
    EXPECT_FALSE(snackbar.canvasGroup->GetGameObject().IsActiveSelf());
    snackbar.DeactivateSnackbar();
    RunSeconds(0.4);
    EXPECT_EQ(snackbar.GetCurrentDisplayState(), Snackbar::DisplayState::NotActive);
}

TEST_F(MenuComponentsTest, ADownloadStartedWhileTheFinishedMessageStaysKeepsTheBarShown) {
    Snackbar& snackbar = MakeSnackbar();
    snackbar.ActivateSnackbarWhileDownloading();
    RunSeconds(0.4);
    snackbar.OnDownloadCompleted();
    RunSeconds(0.5);
    // The first message has used 0.5 s of its 1 s when the next download begins. Had its timer
    // gone on, the bar would have vanished early in the following 2 s, so finding it fully opaque
    // shows that the new download cancelled it.
    snackbar.ActivateSnackbarWhileDownloading();
    RunSeconds(2);
    EXPECT_TRUE(snackbar.canvasGroup->GetGameObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(snackbar.canvasGroup->GetAlpha(), 1);
    EXPECT_EQ(snackbar.label->GetText(), "Download in progress...");

    // The second download's own message stays for its full time.
    snackbar.OnDownloadCompleted();
    RunSeconds(0.8);
    EXPECT_TRUE(snackbar.canvasGroup->GetGameObject().IsActiveSelf());
    RunSeconds(0.6);
    EXPECT_FALSE(snackbar.canvasGroup->GetGameObject().IsActiveSelf());
}

TEST_F(MenuComponentsTest, ATypedTextSwitchesToRightAlignedOncePastItsShortWidthAndBackOnce) {
    GameObject& label = GameObject::Create("Typed");
    auto& text = label.AddComponent<Kelvo::UILabel>();
    text.SetDimensions(200, 40);
    auto& controller = label.AddComponent<KeyboardTextController>();
    RunFrames();
    EXPECT_TRUE(controller.IsShortMode());
    // The limit is 300: 301 is already long, and 300 further down counts as short again. The
    // second long width gives the controller a chance to shift the label twice, which the position
    // check after the loop would reveal.
    for (const int width : {301, 320}) {
        text.SetWidth(width);
        RunFrames();
    }
    EXPECT_FALSE(controller.IsShortMode());
    EXPECT_EQ(text.GetPivot(), Kelvo::Pivot::Right);
    EXPECT_THAT(label.GetTransform().GetLocalPosition(), Testing::IsNear({148, 0, 0}));
    text.SetWidth(300);
    // Two frames in short mode, so that a shift undone once too often would leave the label left
    // of zero.
    RunFrames(2);
    EXPECT_TRUE(controller.IsShortMode());
    EXPECT_THAT(label.GetTransform().GetLocalPosition(), Testing::IsNear({0, 0, 0}));
}

TEST_F(MenuComponentsTest, TheSecondTransitionOpensTheWindowOnlyAfterItsOwnCollapse) {
    GameObject& holder = GameObject::Create("Transition");
    auto& transition = holder.AddComponent<TransitionAnimationHelper>();
    transition.mainWindow = AddGroup(holder, "Window");
    transition.transitionSymbol = AddGroup(holder, "Symbol");
    std::vector<std::string> switched;
    transition.AnimOut([&] { switched.push_back("first"); });
    RunSeconds(0.2);
    // The second call comes 0.2 s into the first collapse and takes its place. The opening is
    // requested at once, before the window has closed, and has to wait for the collapse.
    transition.AnimOut([&] { switched.push_back("second"); });
    transition.StartAnimIn();
    RunSeconds(0.3);
    // By now 0.5 s have passed since the first call but only 0.3 s since the second. At 0.7 s just
    // "second" has run: the first callback is dropped, not merely delayed. The remaining 0.6 s
    // cover the opening, after which the window has its full size and the symbol is hidden.
    EXPECT_TRUE(switched.empty());
    RunSeconds(0.2);
    EXPECT_THAT(switched, testing::ElementsAre("second"));
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(transition.mainWindow->GetTransform().GetLocalScale().x, 1);
    EXPECT_FALSE(transition.transitionSymbol->IsActiveSelf());
}

namespace {

// A clip of zeros at 8000 samples a second, so 2 s make 16000 samples. It makes no noise but still
// counts as playing, which is all the sound test asks about.
Ref<Kelvo::AudioClip> Silence(double seconds) {
    Kelvo::Samples samples;
    samples.Frequency = 8000;
    samples.Values.assign(static_cast<std::size_t>(seconds * samples.Frequency), 0);
    return Make<Kelvo::AudioClip>(std::move(samples));
}

/// The menu's small components on an overlay of 1280 by 720, under the real pointer.
class MenuFeedbackTest : public Testing::WidgetTest {
protected:
    MenuFeedbackTest() {
        Kelvo::RegisterRenderTypes();
        Quintor::Portix::RegisterLauncherTypes();
    }

    /// A button-like object with a collider, 200 by 80 around `center`.
    GameObject& Target(Kelvo::Vector2 center = {}) { return AddHitArea(*Root, center, 200, 80); }

    static void HoverOver(Kelvo::Vector2 center = {}) { Testing::Pointer::MoveTo(OnScreen(center)); }
    // The point (500, 300) lies inside the 1280 by 720 overlay but well outside a centred target,
    // which reaches only 100 sideways and 40 up and down.
    static void MoveAway() { Testing::Pointer::MoveTo(OnScreen({500, 300})); }
    // Depth is negative towards the user, so a lifted key or button has a Z below zero.
    static float Z(const GameObject& object) { return object.GetTransform().GetLocalPosition().z; }

    Testing::LogCapture Log;
};

} // namespace

TEST_F(MenuFeedbackTest, AKeyLiftsAndBrightensItsBackgroundWhileThePointerIsOverIt) {
    GameObject& key = Target();
    // The key's letter comes first: the background is the first picture, not the first widget.
    auto& letter = Kelvo::WidgetTools::AddChild<Kelvo::UILabel>(key, "Letter");
    auto& background = Kelvo::WidgetTools::AddChild<Kelvo::UISprite>(key, "Background");
    letter.SetColor(Kelvo::Color::Black);
    key.AddComponent<KeyboardCanvasOnHover>();
    RunFrames();

    // No time is run between the move and the checks, so the key must change at once rather than
    // in an animation. Leaving it gives a white of 0.9 opacity, not the colour the background had
    // before the first hover.
    HoverOver();
    EXPECT_EQ(background.GetColor(), Kelvo::Color::White);
    EXPECT_FLOAT_EQ(Z(key), -0.02f);
    EXPECT_EQ(letter.GetColor(), Kelvo::Color::Black);
    MoveAway();
    EXPECT_EQ(background.GetColor(), Kelvo::Color::White.WithAlpha(0.9f));
    EXPECT_FLOAT_EQ(Z(key), 0);
}

TEST_F(MenuFeedbackTest, AButtonMovesTowardsTheUserOnHoverAndBackFromWhereverItIs) {
    GameObject& button = Target();
    auto& hover = button.AddComponent<AnimButtonOnHover>();
    RunFrames();
    HoverOver();
    RunSeconds(0.08);
    const float halfway = Z(button);
    // The full way is 0.25, so these bounds catch the button on the move, neither still at rest
    // nor already there.
    EXPECT_LT(halfway, -0.02f);
    EXPECT_GT(halfway, -0.24f);

    MoveAway();
    RunSeconds(0.04);
    EXPECT_GT(Z(button), halfway) << "the way back starts where the button is";
    EXPECT_LT(Z(button), 0);
    RunSeconds(0.3);
    EXPECT_NEAR(Z(button), 0, 1e-5);

    HoverOver();
    RunSeconds(0.3);
    EXPECT_NEAR(Z(button), -0.25f, 1e-5);
    // Disabling while fully lifted must put the button back without an animation. The 0.3 s
    // afterwards would expose a movement that was still running and wrote its own depth.
    hover.SetEnabled(false);
    EXPECT_FLOAT_EQ(Z(button), 0) << "disabled, it snaps back to where it started";
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(Z(button), 0);
}

TEST_F(MenuFeedbackTest, ButtonsAndCardsPlayTheirOwnSoundsAndAnUntypedOneStaysSilent) {
    // Comes from the Default case at the end of the table below, whose element type selects no
    // sound. It is announced before anything can log it.
    Testing::ExpectLogged("Cannot trigger sounds without specyfing element type first!");
    GameObject& library = GameObject::Create("Sounds");
    auto& sounds = library.AddComponent<MenuAudioLibrary>();
    std::map<std::string, Weak<Kelvo::AudioSource>> sources;
    // Pairs each name with the library field it belongs to, so one loop creates a source, gives it
    // a clip, assigns the field and files the source under the name that the cases expect.
    for (const auto& [name, field] :
         std::initializer_list<std::pair<const char*, Weak<Kelvo::AudioSource> MenuAudioLibrary::*>>{
             {"BtnOnHover", &MenuAudioLibrary::BtnOnHover},
             {"BtnOnClick", &MenuAudioLibrary::BtnOnClick},
             {"CardOnHover", &MenuAudioLibrary::CardOnHover},
             {"CardOnClick", &MenuAudioLibrary::CardOnClick}}) {
        auto& source = GameObject::Create(name, library.GetTransform()).AddComponent<Kelvo::AudioSource>();
        source.SetClip(Silence(2));
        sounds.*field = source;
        sources[name] = source;
    }
    // Lists the sources that are playing and stops them. The stop matters: the 2 s clips would
    // otherwise still run at the next check, and the hover sound would turn up among the click
    // sounds.
    const auto playing = [&] {
        std::vector<std::string> names;
        for (const auto& [name, source] : sources) {
            if (source->IsPlaying()) {
                names.push_back(name);
                source->Stop();
            }
        }
        return names;
    };
    struct Case {
        ButtonSoundsTrigger::ElementType Type;
        std::vector<std::string> OnHover;
        std::vector<std::string> OnClick;
    };
    for (const Case& test :
         std::vector<Case>{{ButtonSoundsTrigger::ElementType::Btn, {"BtnOnHover"}, {"BtnOnClick"}},
                           {ButtonSoundsTrigger::ElementType::Card, {"CardOnHover"}, {"CardOnClick"}},
                           {ButtonSoundsTrigger::ElementType::Default, {}, {}}}) {
        GameObject& button = Target();
        button.AddComponent<Kelvo::UIButton>();
        button.AddComponent<ButtonSoundsTrigger>().Type = test.Type;
        RunFrames();
        HoverOver();
        EXPECT_EQ(playing(), test.OnHover) << ToText(test.Type);
        Testing::Pointer::Click(OnScreen({}));
        EXPECT_EQ(playing(), test.OnClick) << ToText(test.Type);
        // The pointer leaves before the button goes, so the next target at the same place gets a
        // fresh hover. Destroy takes effect with the frame that follows, which keeps the old and
        // new buttons from overlapping.
        MoveAway();
        button.Destroy();
        RunFrames();
    }
    EXPECT_TRUE(Log.Contains("Cannot trigger sounds without specyfing element type first!"));
}

TEST_F(MenuFeedbackTest, ATextTakesItsActiveColourUnderThePointerAndLosesItOnReleaseOrWhenDisabled) {
    GameObject& button = Target();
    auto& text = Kelvo::WidgetTools::AddChild<Kelvo::UILabel>(button, "Caption");
    auto& colour = button.AddComponent<TextColorController>();
    colour.textToChange = text;
    colour.activeColor = Kelvo::Color::Red;
    colour.inactiveColor = Kelvo::Color::Blue;
    RunFrames();
    HoverOver();
    EXPECT_EQ(text.GetColor(), Kelvo::Color::Red);
    // The click happens where the pointer already is. The release switches the text to its
    // inactive colour although the pointer is still over the button, and it takes leaving and
    // coming back to make it active again.
    Testing::Pointer::Click(OnScreen({}));
    EXPECT_EQ(text.GetColor(), Kelvo::Color::Blue) << "a release ends the active look";
    MoveAway();
    HoverOver();
    EXPECT_EQ(text.GetColor(), Kelvo::Color::Red);
    colour.SetEnabled(false);
    EXPECT_EQ(text.GetColor(), Kelvo::Color::Blue);
    // A small move within the target and then one off it, both with the controller disabled.
    // Neither may touch the colour any more.
    HoverOver({1, 0});
    MoveAway();
    EXPECT_EQ(text.GetColor(), Kelvo::Color::Blue);
}

TEST_F(MenuFeedbackTest, TheCaretBlinksEveryHalfSecondOfRealTimeWhileItIsEnabled) {
    GameObject& holder = GameObject::Create("Caret");
    // Kept inactive until caretLabel is set, since the component starts to blink when it becomes
    // enabled. The first sample is taken before any frame has run, so the caret must be visible
    // from the start.
    holder.SetActive(false);
    auto& caret = holder.AddComponent<InsertionPointController>();
    caret.caretLabel = Kelvo::WidgetTools::AddChild<Kelvo::UILabel>(holder, "Label");
    holder.SetActive(true);
    // Stops the game's clock, so a caret that used scaled time would not blink at all. The scale
    // is shared by the whole program and must go back to 1 before the test ends.
    Kelvo::Time::SetTimeScale(0);
    std::string shown;
    for (int frame = 0; frame < 100; ++frame) {
        shown += caret.caretLabel->GetText() == "|" ? '|' : '.';
        RunFrames();
    }
    Kelvo::Time::SetTimeScale(1);
    // 25 frames of 0.02 s each way, although the game's clock stands still.
    EXPECT_EQ(shown, std::string(25, '|') + std::string(25, '.') + std::string(25, '|') + std::string(25, '.'));

    caret.SetEnabled(false);
    const std::string last = caret.caretLabel->GetText();
    RunSeconds(1.2);
    EXPECT_EQ(caret.caretLabel->GetText(), last);
}

TEST_F(MenuFeedbackTest, TheMaterialWritersChangeOnlyTheirOwnValuesAndOnlyWhenTheseChange) {
    GameObject& object = GameObject::Create("Lamp");
    auto& renderer = object.AddComponent<Kelvo::MeshRenderer>();
    // Written before the two components exist, to show later that they add their values to the
    // renderer's block instead of replacing it.
    renderer.GetPropertyBlock().SetFloat("_Glossiness", 0.3f);
    auto& colours = object.AddComponent<Components::MaterialColorChanger>();
    auto& highlight = object.AddComponent<Components::MaterialHighlightChanger>();
    colours.SpecularColor = Kelvo::Color::Red;
    colours.EmissionColor = Kelvo::Color::Blue;
    RunFrames();
    Kelvo::MaterialPropertyBlock& block = renderer.GetPropertyBlock();
    // SpecularColor is written under the name "_Color", which the field's name does not suggest.
    EXPECT_EQ(block.GetColor("_Color"), Kelvo::Color::Red);
    EXPECT_EQ(block.GetColor("_EmissionColor"), Kelvo::Color::Blue);
    EXPECT_FLOAT_EQ(block.GetFloat("_Glossiness"), 0.3f) << "the renderer's other values stay";
    EXPECT_EQ(block.Find("_HiColor"), nullptr) << "a highlight of zero was never written";

    // Values that stay the same are not written again, so what someone else wrote meanwhile stays.
    block.SetColor("_Color", Kelvo::Color::Green);
    RunFrames(3);
    EXPECT_EQ(renderer.GetPropertyBlock().GetColor("_Color"), Kelvo::Color::Green);

    // Only the emission changes, yet "_Color" turns from green back to red: a change to either
    // colour writes both. The highlight behaves alike, as a new amount also writes "_HiColor",
    // here with its default of all zeros.
    highlight.HighlightAmount = 0.5f;
    colours.EmissionColor = Kelvo::Color::White;
    RunFrames();
    EXPECT_FLOAT_EQ(renderer.GetPropertyBlock().GetFloat("_Highlight"), 0.5f);
    EXPECT_EQ(renderer.GetPropertyBlock().GetColor("_HiColor"), Kelvo::Color(0, 0, 0, 0));
    EXPECT_EQ(renderer.GetPropertyBlock().GetColor("_Color"), Kelvo::Color::Red);
    EXPECT_EQ(renderer.GetPropertyBlock().GetColor("_EmissionColor"), Kelvo::Color::White);
}

TEST_F(MenuComponentsTest, TheLoadingSymbolShowsOnlyIfTheAnimationStillRunsWhenTheWindowHasCollapsed) {
    GameObject& holder = GameObject::Create("Loading");
    auto& loading = holder.AddComponent<LoadingAnimController>();
    loading.mainWindow = AddGroup(holder, "Window");
    loading.loadingSymbol = AddGroup(holder, "Symbol");
    loading.loadingSymbol->SetActive(false);
    loading.windowOutTime = 0.3f;
    loading.windowInTime = 0.3f;

    loading.InitiateAnimation();
    EXPECT_TRUE(loading.IsAnimationActive());
    // Collapsing takes 0.3 s, so at 0.45 s the window is at zero size and the symbol has taken its
    // place. Stopping hides the symbol at once, while the window needs its own 0.3 s to open
    // again.
    RunSeconds(0.45);
    EXPECT_FLOAT_EQ(loading.mainWindow->GetTransform().GetLocalScale().x, 0);
    EXPECT_TRUE(loading.loadingSymbol->IsActiveSelf());
    loading.StopAnimation();
    EXPECT_FALSE(loading.loadingSymbol->IsActiveSelf());
    RunSeconds(0.45);
    EXPECT_FLOAT_EQ(loading.mainWindow->GetTransform().GetLocalScale().x, 1);

    // Stopped before the window has collapsed, the symbol stays hidden.
    loading.InitiateAnimation();
    RunSeconds(0.1);
    // Stopped after 0.1 s of the 0.3 s collapse. The next 0.6 s go past the moment when the
    // collapse would have ended and shown the symbol, so a late switch would be seen.
    loading.StopAnimation();
    RunSeconds(0.6);
    EXPECT_FALSE(loading.loadingSymbol->IsActiveSelf());
    EXPECT_TRUE(Log.Contains("Started anim"));
    EXPECT_TRUE(Log.Contains("Finished anim"));
}

TEST_F(MenuComponentsTest, TheRigSwitcherHidesTheRigsTheSceneGaveIt) {
    GameObject& holder = GameObject::Create("Rigs");
    // The rigs are assigned while the holder is inactive, so the switcher finds them when it is
    // first activated. The checks read each rig's own flag, which the holder's state does not
    // influence.
    holder.SetActive(false);
    auto& switcher = holder.AddComponent<UniversalPlayerSwitcher>();
    switcher.DaydreamPlayer = AddGroup(holder, "Daydream");
    switcher.ZurozuPlayer = AddGroup(holder, "Zurozu");
    switcher.PicoPlayer = AddGroup(holder, "Pico");
    holder.SetActive(true);
    EXPECT_FALSE(switcher.DaydreamPlayer->IsActiveSelf());
    EXPECT_FALSE(switcher.ZurozuPlayer->IsActiveSelf());
    EXPECT_FALSE(switcher.PicoPlayer->IsActiveSelf());
}
