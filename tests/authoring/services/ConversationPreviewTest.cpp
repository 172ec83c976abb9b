/*
 * Checks how the ConversationManager previews a selected conversation on the tablet in the
 * player's hand, and how it puts everything back afterwards. StartWithTablet loads the scene,
 * starts the builder and creates the manager, and Select hands it a view model by id. A preview
 * touches the hands, the tablet, the dialogue, the canvas input and the sending of answers, so the
 * tests look at each of these. The last two tests cover the hands in the workflow modes and the
 * button that asks for the next conversation.
 */
#include "authoring/services/ConversationManager.h"

#include "authoring/commands/BuilderTest.h"
#include "authoring/remote/ConversationButtonClickListener.h"
#include "authoring/remote/ViewableInput.h"
#include "authoring/services/HandVisibilityService.h"
#include "authoring/services/WorkFlowService.h"
#include "platform/scene/GameObject.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"

using namespace Zemra::Zarar;
using Builder::Components::ViewableInput;
using Builder::Managers::ConversationManager;
using ViewModels::ConversationOption;
using ViewModels::GUI::GUIDialogue;
using ViewModels::GUI::Dialogue::Conversation;

namespace {

class ConversationPreviewTest : public Testing::BuilderTest {
protected:
    // Pad counts as the tablet because its tag equals the player's KivtabTag, and its screen shows
    // Home, where the dialogue lies. Of the pages, Menu is a default one and Later is hidden,
    // which leaves Start as the initial page. Right is the only correct option of Q.
    void StartWithTablet() {
        StartBuilder(R"(<Element Id="Cup"/>)", R"(
            <GUIScreenItems><GUIScreen Id="Home">
                <GUIPage Id="Menu" IsDefault="true"/><GUIPage Id="Start"/><GUIPage Id="Later" IsVisible="false"/>
                <GUIDialogue Id="Conversation_Kivtab" DataContext="Conversation_Kivtab" IsVisible="false">
                    <GUIButton Id="Next" Command="NextConversationCommand"/>
                    <GUIButton Id="Close" Command="CloseCommand"/></GUIDialogue></GUIScreen></GUIScreenItems>
            <Conversations><Conversation Id="Hello" Sentence="Good morning." NextConvId="Q"/>
                <Quiz Id="Q" Sentence="Which?"><Options><Option Id="Wrong" Sentence="Wrong"/>
                    <Option Id="Right" Sentence="Right" IsCorrectAnswer="true"/></Options></Quiz></Conversations>
            <Player KivtabTag="Tablet"><Hands><Hand Id="RightHand" HandType="Primary"/>
                <Hand Id="LeftHand" HandType="Secondary"><CurrentElement Id="Pad" Tags="Tablet">
                    <Screens><Screen Id="Display" GUIScreenItem="Home"/></Screens></CurrentElement></Hand></Hands></Player>)");
        _preview = Make<ConversationManager>(GetBuilder());
    }

    // Calls the manager directly, without going through a selection in the builder.
    void Select(const std::string& id) { _preview->ShowConversationFor(Cast<IViewModel>(FindOrNull(id))); }
    Builder::Services::HandVisibilityService& Hands() { return *GetBuilder().GetHandVisibilityService(); }
    GUIDialogue& KivtabDialogue() const { return Find<GUIDialogue>("Conversation_Kivtab"); }
    ViewModels::Hand& Holder() const { return Find<ViewModels::Hand>("LeftHand"); }
    // Both hands have to be visible, although only the left one holds the tablet.
    bool AreHandsVisible() const {
        return Find<ViewModels::Hand>("LeftHand").IsVisible() && Find<ViewModels::Hand>("RightHand").IsVisible();
    }

    void TearDown() override {
        // The manager was made with the builder, so it is released before the base class tears
        // down.
        _preview = nullptr;
        BuilderTest::TearDown();
    }

    Ref<ConversationManager> _preview;
};

TEST_F(ConversationPreviewTest, SelectingAConversationRaisesTheTabletAndSelectingAnythingElseLowersIt) {
    StartWithTablet();
    EXPECT_FALSE(AreHandsVisible()) << "in Edit mode the hands are hidden";

    Select("Hello");
    EXPECT_TRUE(Hands().IsShown());
    EXPECT_TRUE(AreHandsVisible());
    EXPECT_TRUE(Holder().IsKivtabEnlarged());
    EXPECT_TRUE(KivtabDialogue().IsVisible());
    EXPECT_EQ(KivtabDialogue().GetConversationId(), "Hello");
    EXPECT_FALSE(ViewableInput::GetEnable()) << "nothing in the canvas is editable during the preview";
    // Only the conversation being previewed stops sending answers. Hello gets this back as soon as
    // the preview moves to Q, and Q when Cup is selected.
    EXPECT_FALSE(Find<Conversation>("Hello").GetAllowSendAnswerData());
    EXPECT_EQ(_preview->GetInitialKivtabPage(), "Start") << "the first visible page that is not a default one";

    // Wrong is an option of Q, not a conversation, so the dialogue is expected to show Q.
    Select("Wrong");
    EXPECT_EQ(KivtabDialogue().GetConversationId(), "Q") << "an option previews its conversation";
    EXPECT_TRUE(Holder().IsKivtabEnlarged()) << "the tablet stays up between two conversations";
    EXPECT_TRUE(Find<Conversation>("Hello").GetAllowSendAnswerData());

    Select("Cup");
    EXPECT_FALSE(Hands().IsShown());
    EXPECT_FALSE(AreHandsVisible());
    EXPECT_FALSE(Holder().IsKivtabEnlarged());
    EXPECT_FALSE(KivtabDialogue().IsVisible());
    EXPECT_TRUE(ViewableInput::GetEnable());
    EXPECT_TRUE(Find<Conversation>("Q").GetAllowSendAnswerData());
}

TEST_F(ConversationPreviewTest, EditsOfThePreviewedConversationShowAtOnceAndOneAnswerStaysCorrect) {
    StartWithTablet();
    Select("Hello");
    Find<Conversation>("Hello").SetSentence("Good evening.");
    EXPECT_EQ(KivtabDialogue().GetSentence(), "Good evening.");

    Select("Q");
    // Right is the only correct option at this point, so unticking it has no effect. Once Wrong is
    // ticked, the same call goes through because a correct answer remains.
    Find<ConversationOption>("Right").SetIsCorrectAnswer(false);
    EXPECT_TRUE(Find<ConversationOption>("Right").IsCorrectAnswer()) << "the only correct option stays ticked";
    Find<ConversationOption>("Wrong").SetIsCorrectAnswer(true);
    Find<ConversationOption>("Right").SetIsCorrectAnswer(false);
    EXPECT_FALSE(Find<ConversationOption>("Right").IsCorrectAnswer());
    EXPECT_EQ(KivtabDialogue().GetConversationId(), "Q");
}

TEST_F(ConversationPreviewTest, StoppingTheBuilderDuringAPreviewLeavesTheCanvasEditable) {
    StartWithTablet();
    Select("Hello");
    // An ASSERT, because the final check would mean nothing if the preview had not switched the
    // input off. The flag is static and so does not go away with the builder.
    ASSERT_FALSE(ViewableInput::GetEnable());
    GetBuilder().Destroy();
    EXPECT_TRUE(ViewableInput::GetEnable()) << "a reload must not leave the next canvas without clicks";
}

TEST_F(ConversationPreviewTest, HandsFollowTheWorkFlowMode) {
    StartWithTablet();
    auto& workFlow = *GetBuilder().GetWorkFlowService();
    // No conversation is selected here, so the hands follow the mode alone.
    workFlow.SwitchToRecordMode();
    EXPECT_TRUE(AreHandsVisible());
    workFlow.SwitchToEditMode();
    EXPECT_FALSE(AreHandsVisible());
}

TEST_F(ConversationPreviewTest, TheButtonThatLeadsOnAsksForTheNextConversation) {
    StartWithTablet();
    Select("Hello");
    std::vector<std::string> asked;
    Kelvo::GameObject& object = Kelvo::GameObject::Create("NextButton");
    for (const char* id : {"Next", "Close"}) {
        // Each button gets its own listener on the shared object, and both are given Hello as the
        // current conversation. Next carries NextConversationCommand and Hello's NextConvId is Q,
        // so its click asks for "Q". Close carries CloseCommand, and its click must ask for
        // nothing.
        auto listener = Make<Builder::Components::ConversationButtonClickListener>();
        listener->ViewModel = &Find<ViewModels::GUI::GUIButton>(id);
        listener->CurrentConversation = &Find<Conversation>("Hello");
        listener->SelectConversationById += {Testing::Owner(), [&](std::string next) { asked.push_back(next); }};
        object.Attach(*listener);
        Step();
        listener->OnClick(Model::HandType::Primary);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"Q"})) << "only the button whose command leads on";
}

} // namespace
