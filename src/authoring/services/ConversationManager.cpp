/*
 * Previews a conversation or quiz on the tablet in the player's hand while it is being edited.
 * ShowConversationFor stops the running preview, shows or hides the hand and passes the
 * conversation to ShowConversation, which starts the dialogue, subscribes to the edited objects
 * and prepares the tablet's buttons and page. An edit leads to RefreshCurrentConversation, which
 * starts the same conversation again. A click on a rewired button leads through
 * SelectConversationById back to ShowConversationFor. _currentConversation names what is
 * previewed, while the _subscribed members record exactly what Unsubscribe must detach.
 */
#include "authoring/services/ConversationManager.h"

#include "authoring/remote/ConversationButtonClickListener.h"
#include "authoring/services/HandVisibilityService.h"
#include "engine/IEngine.h"
#include "engine/managers/ConversationManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/controls/GUIButton.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/dialogue/MultipleChoiceQuiz.h"
#include "viewmodels/gui/panels/GUIPage.h"
#include "viewmodels/gui/panels/GUIScreen.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/progression/quizzes/QuizBlock.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/screens/Screen.h"
#include "views/gui/bindings/input/ClickListeners.h"
#include "views/scene/base/ViewableView.h"
#include "views/scene/components/ViewableHolder.h"

namespace Zemra::Zarar::Builder::Managers {

using Components::ConversationButtonClickListener;
using Services::HandVisibilityService;
using ViewModels::ConversationOption;
using ViewModels::Element;
using ViewModels::GUI::GUIPage;
using ViewModels::GUI::GUIScreen;
using ViewModels::GUI::Dialogue::Conversation;
using ViewModels::GUI::Dialogue::MultipleChoiceQuiz;

namespace {

constexpr std::string_view KivtabDialogueId = HandVisibilityService::ConversationKivtabId;

// Null when the element has no view of this kind; callers then leave out the work on scene
// objects.
Ptr<Kelvo::GameObject> GameObjectOf(const Element& element) {
    const Ptr<Views::ViewableView> view = Cast<Views::ViewableView>(element.GetView());
    return view ? view->GetGameObject() : nullptr;
}

/// The GUI screen of the tablet's first screen; a tablet without screens fails.
GUIScreen& KivtabGUIScreenOf(const Element& kivtab) {
    const std::vector<Ptr<ViewModels::Screen>> screens = kivtab.GetUIScreens();
    if (screens.empty()) {
        throw ArgumentOutOfRangeException("The tablet \"{0}\" has no screen.", kivtab.GetId());
    }
    return Require(screens.front()->GetGUIScreen(), "GUIScreen");
}

// Returns a copy of the list, empty when the screen has no collection, so callers need no null
// check and are not tied to the live collection.
std::vector<Ptr<GUIPage>> PagesOf(const GUIScreen& screen) {
    const Ptr<BaseCollection<GUIPage>> pages = screen.GetGUIPages();
    return pages ? std::vector<Ptr<GUIPage>>(pages->begin(), pages->end()) : std::vector<Ptr<GUIPage>>();
}

std::vector<Ptr<ConversationOption>> OptionsOf(const Conversation& conversation) {
    const Ptr<BaseCollection<ConversationOption>> options = conversation.GetOptions();
    return options ? std::vector<Ptr<ConversationOption>>(options->begin(), options->end())
                   : std::vector<Ptr<ConversationOption>>();
}

} // namespace

void ConversationManager::Init(Interfaces::IBuilder& builder) {
    _builder = &builder;
}

void ConversationManager::ReleaseReferences() {
    // Detaches from the edited conversation and its options, whose handlers point at this object.
    // The dialogue itself is not stopped here.
    Unsubscribe();
    Super::ReleaseReferences();
}

// Null when there is no player, when no hand holds the tablet, or when that hand has no current
// element.
Ptr<Element> ConversationManager::GetKivtab() const {
    const Ptr<ViewModels::Player> player = GetBuilder().GetEngine().GetPlayer();
    const Ptr<ViewModels::Hand> hand = player ? player->GetHandHoldingKivtab() : nullptr;
    return hand ? hand->GetCurrentElement() : nullptr;
}

void ConversationManager::ShowConversationFor(Ptr<IViewModel> viewModel) {
    // Runs for every selection, so choosing something that is no conversation also ends the
    // preview.
    StopCurrentConversation();
    Ptr<Conversation> conversation = Cast<Conversation>(viewModel);
    // A selected answer option previews the conversation it belongs to.
    if (!conversation && Is<ConversationOption>(viewModel)) {
        conversation = viewModel->GetParent<Conversation>();
    }
    const Ptr<HandVisibilityService> hands = GetBuilder().GetHandVisibilityService();
    if (!conversation) {
        if (hands) {
            hands->Toggle(false);
        }
        return;
    }
    // The hand is switched on before ShowConversation, which looks for the tablet in the player's
    // hand.
    if (hands) {
        hands->Toggle(true);
    }
    ShowConversation(*conversation);
}

// A lab without the tablet's dialogue has never shown a preview there, so there is nothing to stop; every selection
// stops the preview first, and would otherwise fail in such a lab.
void ConversationManager::StopCurrentConversation() {
    const Zarar::Interfaces::IEngine& engine = GetBuilder().GetEngine();
    const Ptr<Zarar::Interfaces::IConversationManager> conversations = engine.GetConversationManager();
    if (const Ptr<ViewModels::GUI::GUIDialogue> dialogue =
            conversations ? conversations->SearchGUIDialogue(std::string(KivtabDialogueId)) : nullptr) {
        conversations->StopConversation(std::string(KivtabDialogueId));
        // The options shown in the dialogue are emptied too, separately from stopping the
        // conversation.
        if (const Ptr<Tirnel::Collection<ConversationOption>> options = dialogue->GetOptions()) {
            options->Clear();
        }
    }
    if (const Ptr<Conversation> current = _currentConversation) {
        // Undoes what ShowConversation switched off, so that the conversation can send its answers
        // again outside the preview. On a second call in a row Unsubscribe finds nothing left to
        // detach.
        current->SetAllowSendAnswerData(true);
        Unsubscribe();
    }
}

void ConversationManager::ShowConversation(Conversation& conversation) {
    // Stays off for as long as the conversation is previewed; a refresh sets it again.
    conversation.SetAllowSendAnswerData(false);
    const Zarar::Interfaces::IEngine& engine = GetBuilder().GetEngine();
    Require(engine.GetConversationManager(), "ConversationManager")
        .StartConversation(std::string(KivtabDialogueId), conversation.GetId(), conversation.GetSentence(), true,
                           nullptr, true);
    Subscribe(conversation);
    // Must be set before RewireKivtabButtons, which copies it into each button listener.
    _currentConversation = &conversation;
    const Ptr<Element> kivtab = GetKivtab();
    // Without a tablet in the hand the conversation is still started and followed, but there are
    // no buttons or page to prepare.
    if (!kivtab) {
        return;
    }
    // Must be set before ShowHomeScreenPage, because GuiScreenOnScreenPageShown reads the tablet
    // from this member and does nothing without it.
    _kivtab = kivtab;
    RewireKivtabButtons(*kivtab);
    ShowHomeScreenPage(*kivtab);
    if (const Ptr<Kelvo::GameObject> object = GameObjectOf(*kivtab)) {
        if (const Ptr<Kelvo::Collider> collider = object->GetComponent<Kelvo::Collider>()) {
            collider->SetEnabled(false);
        }
    }
}

// Expects that no earlier subscription is active: a second call would add the handlers again and
// overwrite the record of the first conversation. Both paths to ShowConversation call Unsubscribe
// first.
void ConversationManager::Subscribe(Conversation& conversation) {
    conversation.AddHandler(ViewModels::SentenceBase::SentenceProperty,
                            {this, &ConversationManager::ConversationSentenceChangedHandler});
    if (const Ptr<BaseCollection<ConversationOption>> options = conversation.GetOptions()) {
        options->OnChanged += {this, &ConversationManager::ConversationOptionsOnChangedHandler};
    }
    for (const Ptr<ConversationOption>& option : OptionsOf(conversation)) {
        option->AddHandler(ViewModels::SentenceBase::SentenceProperty,
                           {this, &ConversationManager::ConversationSentenceChangedHandler});
        option->AddHandler(ConversationOption::IsCorrectAnswerProperty,
                           {this, &ConversationManager::IsCorrectAnswerChangedHandler});
        // Each option is remembered by itself, because the collection may differ by the time of
        // Unsubscribe. An option that was deleted in between is still detached this way.
        _subscribedOptions.emplace_back(option);
    }
    _subscribedConversation = &conversation;
}

void ConversationManager::Unsubscribe() {
    // Works from what Subscribe recorded, not from _currentConversation, and does nothing when
    // there is no record. Conversation and options are held weakly, so those already gone are
    // passed over.
    if (const Ptr<Conversation> conversation = _subscribedConversation) {
        conversation->RemoveHandler(ViewModels::SentenceBase::SentenceProperty,
                                    {this, &ConversationManager::ConversationSentenceChangedHandler});
        if (const Ptr<BaseCollection<ConversationOption>> options = conversation->GetOptions()) {
            options->OnChanged -= {this, &ConversationManager::ConversationOptionsOnChangedHandler};
        }
    }
    for (const Weak<ConversationOption>& subscribed : _subscribedOptions) {
        if (const Ptr<ConversationOption> option = subscribed) {
            option->RemoveHandler(ViewModels::SentenceBase::SentenceProperty,
                                  {this, &ConversationManager::ConversationSentenceChangedHandler});
            option->RemoveHandler(ConversationOption::IsCorrectAnswerProperty,
                                  {this, &ConversationManager::IsCorrectAnswerChangedHandler});
        }
    }
    _subscribedOptions.clear();
    _subscribedConversation = nullptr;
}

// The tablet's own listeners would play the next conversation; in the preview they show it instead.
void ConversationManager::RewireKivtabButtons(Element& kivtab) {
    const Ptr<Kelvo::GameObject> object = GameObjectOf(kivtab);
    if (!object) {
        return;
    }
    for (const Ptr<Zarar::Helpers::Ploma::GUIButtonClickListener>& listener :
         object->GetComponentsInChildren<Zarar::Helpers::Ploma::GUIButtonClickListener>()) {
        Kelvo::GameObject& owner = listener->GetGameObject();
        const Ptr<Zarar::Components::ViewableHolder> holder = owner.GetComponent<Zarar::Components::ViewableHolder>();
        // Only buttons visible in the hierarchy at this moment are rewired; the others keep their
        // listeners.
        if (!holder || !holder->IsVisibleInHierarchy) {
            continue;
        }
        // A button rewired by an earlier preview already has the right listener and only gets the
        // new conversation below.
        Ptr<ConversationButtonClickListener> rewired = Cast<ConversationButtonClickListener>(listener);
        if (!rewired) {
            // The button is read before the listener is destroyed and handed to its replacement
            // afterwards.
            const Ptr<ViewModels::GUI::GUIButton> button = listener->ViewModel;
            listener->DestroyImmediate();
            // The same object may already carry a preview listener, which is then used instead of
            // adding a second one.
            rewired = owner.GetComponent<ConversationButtonClickListener>();
            if (!rewired) {
                rewired = &owner.AddComponent<ConversationButtonClickListener>();
            }
            rewired->ViewModel = button;
        }
        rewired->CurrentConversation = _currentConversation;
        // Listeners outlive a single preview. Without this check, a button shown in three previews
        // would call SelectConversationById three times for one click.
        const bool isSubscribed = std::ranges::any_of(
            _buttonListeners, [&](const Weak<ConversationButtonClickListener>& known) { return known == rewired; });
        if (!isSubscribed) {
            rewired->SelectConversationById += {this, &ConversationManager::SelectConversationById};
            _buttonListeners.emplace_back(rewired);
        }
    }
}

// Searches the conversations outside quizzes first and then the quizzes of every block, and shows
// the first match. If both have the same id, the plain conversation wins. An unknown id leaves the
// current preview as it is.
void ConversationManager::SelectConversationById(std::string conversationId) {
    const Zarar::Interfaces::IEngine& engine = GetBuilder().GetEngine();
    if (const Ptr<Zarar::Interfaces::IConversationManager> conversations = engine.GetConversationManager()) {
        if (const Ptr<BaseCollection<Conversation>> plain = conversations->GetConversationsWithoutQuizzes()) {
            for (const Ptr<Conversation>& conversation : *plain) {
                if (conversation->GetId() == conversationId) {
                    ShowConversationFor(conversation);
                    return;
                }
            }
        }
    }
    const Ptr<ViewModels::Collections::QuizBlockReferenceCollection> references = engine.GetQuizBlockReferences();
    const Ptr<ViewModels::Collections::QuizBlockCollection> blocks =
        references ? references->GetQuizBlockCollection() : nullptr;
    if (!blocks) {
        return;
    }
    for (const Ptr<ViewModels::QuizBlock>& block :
         std::vector<Ptr<ViewModels::QuizBlock>>(blocks->begin(), blocks->end())) {
        const Ptr<BaseCollection<MultipleChoiceQuiz>> quizzes = block->GetQuizzes();
        if (!quizzes) {
            continue;
        }
        for (const Ptr<MultipleChoiceQuiz>& quiz : *quizzes) {
            if (quiz->GetId() == conversationId) {
                ShowConversationFor(quiz);
                return;
            }
        }
    }
}

void ConversationManager::ShowHomeScreenPage(Element& kivtab) {
    GUIScreen& screen = KivtabGUIScreenOf(kivtab);
    // Taken off and put back below, so that repeated previews leave the handler attached once, not
    // once for each preview.
    screen.ScreenPageShown -= {this, &ConversationManager::GuiScreenOnScreenPageShown};
    // The start page is looked up only until one is found: the first visible page that is not the
    // default. Later previews return to it even if another page is open by then. If no page fits,
    // the next call searches again.
    if (_initialKivtabPage.empty()) {
        for (const Ptr<GUIPage>& page : PagesOf(screen)) {
            if (page->IsVisible() && !page->IsDefault()) {
                _initialKivtabPage = page->GetId();
                break;
            }
        }
    }
    // Attached before ShowPage, so that the handler also hears of the page shown by that call.
    screen.ScreenPageShown += {this, &ConversationManager::GuiScreenOnScreenPageShown};
    _kivtabScreen = &screen;
    screen.ShowPage(_initialKivtabPage);
}

// Only the buttons of the page take clicks; the rest of the tablet must not catch them.
void ConversationManager::GuiScreenOnScreenPageShown(std::string pageId) {
    const Ptr<Element> kivtab = _kivtab;
    const Ptr<Kelvo::GameObject> object = kivtab ? GameObjectOf(*kivtab) : nullptr;
    if (!object) {
        return;
    }
    for (const Ptr<Kelvo::Collider>& collider : object->GetComponentsInChildren<Kelvo::Collider>(true)) {
        // A collider is left alone only if a UIButton sits on the same game object.
        if (!collider->GetGameObject().GetComponent<Kelvo::UIButton>()) {
            collider->SetEnabled(false);
        }
    }
    // Other pages get their colliders adjusted but no refresh.
    if (pageId == _initialKivtabPage) {
        GetBuilder().GetEngine().StartCoroutine(RefreshVisibilityAndPosition(kivtab));
    }
}

// The page is laid out only once its objects are active; scroll views need one more frame to settle.
Routine ConversationManager::RefreshVisibilityAndPosition(Ref<Element> kivtab) {
    co_yield WaitForEndOfFrame{};
    co_yield WaitForEndOfFrame{};
    Ptr<GUIPage> initialPage;
    for (const Ptr<GUIPage>& page : PagesOf(KivtabGUIScreenOf(*kivtab))) {
        if (page->GetId() == _initialKivtabPage) {
            initialPage = page;
            break;
        }
    }
    const Ref<GUIPage> page = &Require(initialPage, "initialKivtabPage");
    // Runs the visibility handlers again although the value itself has not changed.
    page->InvokePropertyChangedHandlersOnce(ViewModels::Viewable::IsVisibleInHierarchyProperty);
    const Ptr<Views::ViewableView> view = Cast<Views::ViewableView>(page->GetView());
    const Ptr<Kelvo::GameObject> object = view ? view->GetGameObject() : nullptr;
    if (!object) {
        co_return;
    }
    // Held weakly, since a scroll view may be destroyed during one of the frames waited below.
    std::vector<Weak<Kelvo::UIScrollView>> scrollViews;
    for (const Ptr<Kelvo::UIScrollView>& scrollView : object->GetComponentsInChildren<Kelvo::UIScrollView>()) {
        scrollViews.emplace_back(scrollView);
    }
    // Each scroll view is switched off, left for one frame and switched on again before the next
    // one starts. Three of them take three frames on top of the two waited at the start.
    for (const Weak<Kelvo::UIScrollView>& weak : scrollViews) {
        if (const Ptr<Kelvo::UIScrollView> scrollView = weak) {
            scrollView->SetEnabled(false);
        }
        co_yield WaitForEndOfFrame{};
        // Looked up anew after the wait, because the pointer from before the yield may no longer
        // be valid.
        if (const Ptr<Kelvo::UIScrollView> scrollView = weak) {
            scrollView->SetEnabled(true);
        }
    }
}

// Does nothing while the hand is hidden, so edits made outside a preview start no dialogue.
void ConversationManager::RefreshCurrentConversation() {
    const Ptr<HandVisibilityService> hands = GetBuilder().GetHandVisibilityService();
    const Ptr<Conversation> current = _currentConversation;
    if (!hands || !hands->IsShown() || !current) {
        return;
    }
    // Starts the conversation again without StopCurrentConversation, so the hand is not toggled
    // and sending answers stays off. Unsubscribing first matters: ShowConversation subscribes
    // again, and doubled handlers would refresh twice for one edit.
    Unsubscribe();
    _currentConversation = nullptr;
    ShowConversation(*current);
}

// Serves the sentence of the conversation and those of its options alike.
void ConversationManager::ConversationSentenceChangedHandler() {
    RefreshCurrentConversation();
}

void ConversationManager::ConversationOptionsOnChangedHandler() {
    // The restart also renews the subscriptions, so an option just added is followed from now on
    // and a removed one no longer is.
    RefreshCurrentConversation();
}

// A quiz needs one correct answer: unticking the last one ticks it again, and that change refreshes.
void ConversationManager::IsCorrectAnswerChangedHandler(DependencyObject& sender,
                                                        const DependencyPropertyChangedEventArgs& change) {
    ConversationOption& option = CastOrThrow<ConversationOption>(sender);
    // With A and B both correct, unticking A leaves B and simply refreshes. With only A correct,
    // unticking it finds none and sets A back to true. That change calls this handler again with a
    // true value, which refreshes, so the outer call returns without doing so.
    if (!change.NewValue.As<bool>()) {
        const Ptr<Conversation> conversation = option.GetParent<Conversation>();
        // An option without a parent conversation counts as having no correct answer beside it, so
        // it is ticked again too.
        const bool anyCorrect =
            conversation && std::ranges::any_of(OptionsOf(*conversation), [](const Ptr<ConversationOption>& other) {
                return other->IsCorrectAnswer();
            });
        if (!anyCorrect) {
            option.SetIsCorrectAnswer(true);
            return;
        }
    }
    RefreshCurrentConversation();
}

} // namespace Zemra::Zarar::Builder::Managers
