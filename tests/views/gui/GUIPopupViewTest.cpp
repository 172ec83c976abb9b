/*
 * Checks popups and dialogues over time: sliding, fading, being shown again, sending typed text
 * and passing from one conversation to the next. Each test starts a GUI from XML, acts through a
 * view model, the pointer or the conversation manager, lets frames or seconds pass, and reads the
 * outcome from the view models and the components on the objects. The lengths of these waits
 * matter, as they put a check before, within or after a fade.
 */
#include "views/gui/panels/GUIPopupView.h"

#include "engine/managers/ConversationManager.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "viewmodels/gui/controls/GUIInput.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/popups/GUIPopup.h"
#include "views/common/TweenHelper.h"
#include "views/gui/GUIViewFixture.h"
#include "views/gui/bindings/input/ClickListeners.h"
#include "views/gui/widgets/GUILabelView.h"

namespace Zemra::Zarar::Views {

namespace {

using GUI::GUIViewFixture;
using Testing::SceneTest;
using ViewModels::GUI::GUIDialogue;
using ViewModels::GUI::GUIPopup;

using GUIPopupViewTest = GUIViewFixture;

TEST_F(GUIPopupViewTest, ASlideInProgressKeepsASecondOneFromStarting) {
    StartGUI(R"(<GUIPopup Id="Drawer" IsNotificationPopup="false"/>)");
    Kelvo::Transform& drawer = ObjectOf("Drawer").GetTransform();
    // Read before the first slide, as the distance is measured from here.
    const float start = drawer.GetLocalPosition().x;
    auto& popup = Find<GUIPopup>("Drawer");
    popup.OnShowSlide();
    SceneTest::RunSeconds(0.2);
    // This call comes 0.2 seconds into the first slide and must change nothing: a slide begun from
    // the point reached by then would end somewhere else.
    popup.OnShowSlide();
    SceneTest::RunSeconds(1);
    // The starting x is taken through the parent's transform, so both values are world positions
    // and the -1.12 does not depend on the scale of the GUI.
    EXPECT_NEAR(drawer.GetPosition().x - drawer.GetParent()->TransformPoint({start, 0, 0}).x, -1.12f, 1e-3f);
}

TEST_F(GUIPopupViewTest, ADialogueFadesWhenItsTimeIsUpAndIsOpaqueWhenShownAgain) {
    StartGUI(R"(<GUIDialogue Id="Quiz" IsNotificationPopup="false"/>)");
    auto& dialogue = Find<GUIDialogue>("Quiz");
    Kelvo::UIPanel& panel = *ObjectOf("Quiz").GetComponent<Kelvo::UIPanel>();
    dialogue.OnStartCountdownTimer(10);
    // The waits add up: at 9.9 seconds the ten are not yet over and the panel is opaque; at 10.25
    // it is partly faded.
    SceneTest::RunSeconds(9.9);
    EXPECT_FLOAT_EQ(panel.GetAlpha(), 1);
    SceneTest::RunSeconds(0.35);
    EXPECT_GT(panel.GetAlpha(), 0);
    EXPECT_LT(panel.GetAlpha(), 1);
    // Stopping holds the fade where it is. The alpha neither goes on falling nor returns to 1, and
    // the dialogue is not closed.
    dialogue.OnStopCountdownTimer();
    const float stopped = panel.GetAlpha();
    SceneTest::RunSeconds(1);
    EXPECT_FLOAT_EQ(panel.GetAlpha(), stopped);
    EXPECT_TRUE(dialogue.IsVisible());
    // No frame runs between these calls and the check, so the alpha must be back at 1 as soon as
    // the dialogue is shown.
    dialogue.SetIsVisible(false);
    dialogue.SetIsVisible(true);
    EXPECT_FLOAT_EQ(panel.GetAlpha(), 1);

    // A countdown begins with the dialogue opaque, also when it follows one that had begun to fade.
    dialogue.OnStartCountdownTimer(1);
    SceneTest::RunSeconds(1.3);
    // If the fade had not begun by 1.3 seconds, the check for an opaque panel below would prove
    // nothing, so the test ends here.
    ASSERT_LT(panel.GetAlpha(), 1);
    dialogue.OnStopCountdownTimer();
    dialogue.OnStartCountdownTimer(1);
    // One frame gives a fade left over from the first countdown the chance to lower the alpha
    // again.
    SceneTest::RunFrames(1);
    EXPECT_FLOAT_EQ(panel.GetAlpha(), 1);

    // Started while the countdown before it is still running, with no stop between. Two seconds
    // cover its one second and the whole fade, after which the dialogue closes itself.
    dialogue.OnStartCountdownTimer(1);
    SceneTest::RunSeconds(2);
    // Closing is a change of visibility, so the next opening starts opaque.
    EXPECT_FALSE(dialogue.IsVisible());
    EXPECT_FLOAT_EQ(panel.GetAlpha(), 1);
}

TEST_F(GUIPopupViewTest, ShowingAgainReusesWhatTheFirstShowingBuilt) {
    StartGUI(R"(<GUIPopup Id="Card" IsNotificationPopup="false" ImageSource="Card">
        <GUIButton Id="Close" ImageSource="Rounded" Text="Close" Size="100,40"/>
        <GUICheckbox Id="Agree" CheckImageSource="Disc" Size="20,20"/><GUILabel Id="Text" Text="Hello"/></GUIPopup>)");
    // Three rounds of hiding and showing: whatever a showing added anew, where it should reuse,
    // would raise the counts below.
    for (int showing = 0; showing < 3; ++showing) {
        Find<GUIPopup>("Card").Hide();
        Find<GUIPopup>("Card").Show();
    }
    SceneTest::RunFrames();
    EXPECT_EQ(ObjectOf("Card").GetComponents<Components::TweenHelper>().size(), 1);
    EXPECT_EQ(ObjectOf("Card").GetComponents<Kelvo::UIPanel>().size(), 1);
    // A button's object carries two UIButton components but one click listener; a second listener
    // could answer the same click again.
    EXPECT_EQ(ObjectOf("Close").GetComponents<Kelvo::UIButton>().size(), 2);
    EXPECT_EQ(ObjectOf("Close").GetComponents<Helpers::Ploma::GUIButtonClickListener>().size(), 1);
    EXPECT_EQ(ObjectOf("Agree").GetComponentsInChildren<Kelvo::UISprite>(true).size(), 1);
    EXPECT_EQ(ObjectOf("Text").GetComponentsInChildren<Kelvo::UILabel>(true).size(), 1);
    EXPECT_EQ(ObjectOf("Text").GetComponentsInChildren<Kelvo::UILabel>(true).at(0)->GetText(), "Hello");
}

// A dialogue that sends what the learner typed empties its fields, each found below the object of its name.
TEST_F(GUIPopupViewTest, SendingAnEmailEmptiesTheFieldsThatItNames) {
    StartGUI(R"(<GUIDialogue Id="Mail" DataContext="Mail" IsVisible="false" IsNotificationPopup="false">
            <GUIInput Id="Address" Size="300,40" ImageSource="Solid" Text=""/>
            <GUIInput Id="Question" Position="0,100" Size="300,40" ImageSource="Solid" Text=""/></GUIDialogue>)",
             R"(<Conversations><Conversation Id="Ask" Sentence="Write to us." NextConvId="Thanks"/>
                 <Conversation Id="Thanks" Sentence="Thank you."/></Conversations>)");
    // Sending moves the dialogue on to the conversation named by NextConvId, so "Ask" leads to
    // "Thanks".
    GetEngine().GetConversationManager()->StartConversation("Mail", "Ask", "", false, nullptr, true);
    SceneTest::RunFrames(2);
    // The fields are 300 by 40 and start at y 0 and y 100, so (150, 20) and (150, 120) are their
    // middles. The click gives a field the focus that typing needs.
    Testing::Pointer::Click(PixelOf(150, 20));
    Testing::Pointer::Type("léa@example.org");
    Testing::Pointer::Click(PixelOf(150, 120));
    Testing::Pointer::Type("Où est l'acide ?");
    auto& address = Find<ViewModels::GUI::GUIInput>("Address");
    auto& question = Find<ViewModels::GUI::GUIInput>("Question");
    // The fields must hold the text first, accents included, or finding them empty later would say
    // nothing.
    ASSERT_EQ(address.GetText(), "léa@example.org");
    ASSERT_EQ(question.GetText(), "Où est l'acide ?");

    // The argument lists the Ids of the fields, separated by semicolons.
    Find<GUIDialogue>("Mail").SendEmail("Address;Question");
    SceneTest::RunFrames(2);
    EXPECT_EQ(Find<GUIDialogue>("Mail").GetConversationId(), "Thanks");
    EXPECT_EQ(address.GetText(), "");
    EXPECT_EQ(question.GetText(), "");
    // Clicking into the emptied field checks that taking the focus does not bring the old text
    // back, neither in the input nor in the label that draws it.
    Testing::Pointer::Click(PixelOf(150, 20));
    SceneTest::RunFrames(2);
    EXPECT_EQ(ObjectOf("Address").GetComponentInChildren<Kelvo::UIInput>()->GetValue(), "");
    EXPECT_EQ(ViewOf<GUI::GUILabelView>("Address").GetLabelWidget()->GetText(), "");
}

// The reading time belongs to the bare sentence: a conversation that follows it within that time stays.
TEST_F(GUIPopupViewTest, AConversationShownAfterABareSentenceDoesNotFadeWithIt) {
    StartGUI(R"(<GUIDialogue Id="Hint" IsVisible="false" IsNotificationPopup="false" IsAutoHide="true"/>)",
             R"(<Conversations><Conversation Id="Ask" Sentence="Which?"><Options><Option Sentence="This"/></Options>
                 </Conversation></Conversations>)");
    auto& dialogue = Find<GUIDialogue>("Hint");
    const auto manager = GetEngine().GetConversationManager();
    // Within the sentence's two seconds, and once its fade has begun.
    for (const double after : {1.0, 2.3}) {
        // An empty conversation Id with a sentence shows that sentence alone.
        manager->StartConversation("Hint", "", "Well done.", false, nullptr, true);
        SceneTest::RunSeconds(after);
        manager->StartConversation("Hint", "Ask", "", false, nullptr, true);
        // Three seconds are enough for a bare sentence to run out and close the dialogue, as the
        // end of this test shows, so a timer or fade left running would be noticed in both rounds.
        SceneTest::RunSeconds(3);
        EXPECT_TRUE(dialogue.IsVisible()) << after;
        EXPECT_EQ(dialogue.GetConversationId(), "Ask") << after;
        EXPECT_FLOAT_EQ(ObjectOf("Hint").GetComponent<Kelvo::UIPanel>()->GetAlpha(), 1) << after;
    }

    // A bare sentence alone still fades after its time.
    manager->StartConversation("Hint", "", "Well done.", false, nullptr, true);
    SceneTest::RunSeconds(3);
    EXPECT_FALSE(dialogue.IsVisible());
}

// An author who writes "&" or "<" in a sentence means the character: the learner still gets the conversation.
TEST_F(GUIPopupViewTest, ASentenceWhoseMarkupCannotBeReadIsShownAsWritten) {
    StartGUI(R"(<GUIDialogue Id="Dialogue" DataContext="Dialogue" IsVisible="false" IsNotificationPopup="false">
            <GUILabel Id="Sentence" Size="600,80" Text="{Binding Sentence}"/>
            <GUILabel Id="Note" Size="600,80" Text="Note"/></GUIDialogue>)",
             R"(<Conversations><Conversation Id="Salt" Sentence="Salt &amp; pepper: 5 &lt; 6, &lt;strong&gt;really"/>
                 <Conversation Id="Fine" Sentence="Fine &lt;strong&gt;now&lt;/strong&gt;"/></Conversations>)");
    // This is the sentence once the XML's entities are undone. Its bare "&" and "<" and the
    // <strong> that is not closed keep it from being read as markup.
    const std::string written = "Salt & pepper: 5 < 6, <strong>really";
    Testing::ExpectLogged("MarkupHelper could not prepare text for display: [" + written);
    GetEngine().GetConversationManager()->StartConversation("Dialogue", "Salt", "", false, nullptr, true);
    // The same text is set directly on a second label, so the way it is shown is checked both for
    // a bound text and for one set from code.
    Find<ViewModels::GUI::GUILabel>("Note").SetText(written);
    SceneTest::RunFrames(2);
    EXPECT_TRUE(Find<GUIDialogue>("Dialogue").IsVisible());
    EXPECT_EQ(ViewOf<GUI::GUILabelView>("Sentence").GetLabelWidget()->GetText(), written);
    EXPECT_EQ(ViewOf<GUI::GUILabelView>("Note").GetLabelWidget()->GetText(), written);

    GetEngine().GetConversationManager()->StartConversation("Dialogue", "Fine", "", false, nullptr, true);
    SceneTest::RunFrames(2);
    // Markup that can be read is turned into the label's own codes, <strong> into [b], also on a
    // label that has just shown a text as written.
    EXPECT_EQ(ViewOf<GUI::GUILabelView>("Sentence").GetLabelWidget()->GetText(), "Fine [b]now[/b]");
}

} // namespace

} // namespace Zemra::Zarar::Views
