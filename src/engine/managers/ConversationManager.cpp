/*
 * Keeps the conversations of an engine by id and starts them in dialogues. AddConversation fills
 * the registry; the StartConversation overloads look a conversation up there, find its dialogue
 * through the engine's lookup and hand the one to the other. An empty dialogue id, or that of the
 * instruction, sets EventConversation instead. The ids already shown are a property whose changes
 * are copied into the engine. Init must run first, since the other steps reach the engine through
 * _engine.
 */
#include "engine/managers/ConversationManager.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/services/IVoiceManager.h"
#include "foundation/scheduling/Command.h"
#include "foundation/text/StringExtensions.h"
#include "model/EngineModel.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/dialogue/Conversation.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/progression/quizzes/TextCollections.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::Core {

using ViewModels::GUI::GUIDialogue;
using ViewModels::GUI::Dialogue::Conversation;

namespace {

// Compares the exact runtime type, so an object of a class derived from Conversation is not plain.
bool IsPlainConversation(const Conversation& conversation) {
    return &conversation.RuntimeType() == &TypeOf<Conversation>();
}

} // namespace

const Property<Ref<BaseCollection<Conversation>>> ConversationManager::ConversationsWithoutQuizzesProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};
// The callback passes each new list on, so code that sets this property need not tell the engine
// itself.
const Property<Ref<List<std::string>>> ConversationManager::ShownConversationsProperty{
    {.Changed = &ConversationManager::OnShownConversationsChanged}};
const Property<std::string> ConversationManager::EventConversationProperty{
    {.Converter = Converters::TextPreparationForDisplayConverter}};
const Property<bool> ConversationManager::IsCorrectAnswerShownProperty{{.Flags = Flag::NonPersistent}};

void ConversationManager::Describe(TypeBuilder<ConversationManager>& type) {
    type.Property("ConversationsWithoutQuizzes", ConversationsWithoutQuizzesProperty)
        .Property("ShownConversations", ShownConversationsProperty)
        .Property("EventConversation", EventConversationProperty)
        .Property("IsCorrectAnswerShown", IsCorrectAnswerShownProperty)
        .Member("EngineRoot", &ConversationManager::GetEngineRoot)
        .Member("IsWaiting", &ConversationManager::IsWaiting)
        .Member("ShowLastConversationCommand", &ConversationManager::_showLastConversationCommand);
}

void ConversationManager::Init(IEngine& engine, Model::EngineModel& engineModel) {
    Super::Init();
    // Stored before the model is attached, because OnShownConversationsChanged and AddConversation
    // both use it.
    _engine = engine;
    SetProtected(ConversationsWithoutQuizzesProperty, Make<BaseCollection<Conversation>>(engine, false));
    AttachModel(engineModel, engine);
    _showLastConversationCommand = Command::Create<std::string>({this, &ConversationManager::ShowLastConversation});
}

void ConversationManager::ReleaseReferences() {
    _conversations.Clear();
    Super::ReleaseReferences();
}

// The registry

Ptr<BaseCollection<Conversation>> ConversationManager::GetConversationsWithoutQuizzes() const {
    return Get(ConversationsWithoutQuizzesProperty);
}

// Registers a conversation of whatever kind by its id, but lists only plain ones: a derived one
// can be found through GetConversation, yet enters neither collection. With addModel false the
// engine's own list stays as it is.
void ConversationManager::AddConversation(Conversation& conversation, bool addModel) {
    // Refused before the collections change, so that a refused conversation is neither listed nor saved.
    if (!_conversations.TryAdd(conversation.GetId(), conversation)) {
        throw Exception("Conversation Id {0} has already been added", conversation.GetId());
    }
    // The registry is keyed by id, so a later change of the id has to move the entry.
    conversation.AddHandler(IdProperty, {this, &ConversationManager::OnConversationIdChanged});
    if (!IsPlainConversation(conversation)) {
        return;
    }
    GetConversationsWithoutQuizzes()->Add(conversation);
    if (addModel && _engine->GetConversations()) {
        _engine->GetConversations()->Add(conversation);
    }
}

Ptr<Conversation> ConversationManager::GetConversation(const std::string& conversationId) const {
    return _conversations.GetOr(conversationId);
}

void ConversationManager::RemoveConversation(const std::string& conversationId) {
    const Ptr<Conversation> conversation = GetConversation(conversationId);
    if (!conversation) {
        return;
    }
    conversation->RemoveHandler(IdProperty, {this, &ConversationManager::OnConversationIdChanged});
    GetConversationsWithoutQuizzes()->Remove(conversation);
    _conversations.Remove(conversationId);
    if (const auto declared = _engine->GetConversations()) {
        declared->Remove(conversation);
    }
}

// The conversation must have a current dialogue and an id that is not registered at this point,
// since AddConversation throws on a duplicate. It is restarted muted.
void ConversationManager::ResetConversation(Conversation& conversation) {
    AddConversation(conversation, true);
    StartConversation(conversation.GetCurrentGUIDialogue()->GetId(), conversation.GetId(), conversation.GetSentence(),
                      true, nullptr, true);
}

void ConversationManager::OnConversationIdChanged(DependencyObject& conversation,
                                                  const DependencyPropertyChangedEventArgs& change) {
    // For a change from "a" to "b" the entry under "a" goes and the same conversation is entered
    // under "b"; without this, GetConversation would still answer to the old id.
    _conversations.Remove(change.OldValue.GetText());
    _conversations.Add(change.NewValue.GetText(), CastOrThrow<Conversation>(conversation));
}

std::vector<std::string> ConversationManager::GetShownConversations() const {
    const Ptr<List<std::string>> ids = Get(ShownConversationsProperty);
    return ids ? std::vector<std::string>(ids->begin(), ids->end()) : std::vector<std::string>();
}

void ConversationManager::SetShownConversations(const std::vector<std::string>& ids) {
    const auto list = Make<List<std::string>>();
    for (const std::string& id : ids) {
        list->Add(id);
    }
    Set(ShownConversationsProperty, list);
}

// Records an id once, in the order of the calls: with "intro" in the list, a second "intro" is
// ignored and "outro" gives "intro", "outro". Empty ids and GUIDs are skipped, and so is every id
// while _isWaiting is set.
void ConversationManager::AddToShownConversations(const std::string& id) {
    std::vector<std::string> ids = GetShownConversations();
    if (id.empty() || _isWaiting || Helpers::Extensions::StringExtensions::IsGuid(id) ||
        std::ranges::count(ids, id) > 0) {
        return;
    }
    ids.push_back(id);
    SetShownConversations(ids);
}

// Rebuilds the engine's collection from the whole list, so removals and a new order come through
// as well as additions.
void ConversationManager::OnShownConversationsChanged() {
    const auto ids = Make<ViewModels::Collections::ConversationIdCollection>();
    for (const std::string& id : GetShownConversations()) {
        ids->Add(id);
    }
    _engine->SetShownConversations(ids);
}

// Dialogues

Ptr<GUIDialogue> ConversationManager::SearchGUIDialogue(const std::string& guiDialogueId) const {
    return Cast<GUIDialogue>(_engine->GetLookup()->Find(guiDialogueId));
}

// Does nothing where no event dialogue exists, since StartConversation would throw for it. The
// empty conversation id makes the message itself the text to show.
void ConversationManager::ShowHelperMessage(const std::string& message, Ptr<Element> targetElement) {
    if (SearchGUIDialogue(EventDialogueId)) {
        StartConversation(std::string(EventDialogueId), "", message, false, targetElement, true);
    }
}

void ConversationManager::StartConversation(const std::string& guiDialogueId, const std::string& conversationId,
                                            const std::string& sentence, bool isMuted, Ptr<Element> targetElement,
                                            bool allowAutoContinue) {
    if (guiDialogueId.empty() || guiDialogueId == InstructionDialogueId) {
        ShowInstruction(conversationId, sentence, isMuted);
    } else {
        StartConversation(GetDialogueFor(guiDialogueId, conversationId, sentence), conversationId, sentence,
                          targetElement, isMuted, allowAutoContinue);
    }
    // Cleared last: if it was set, ids reported during the start are still held back by
    // AddToShownConversations, and an exception above leaves it set.
    _isWaiting = false;
}

void ConversationManager::ShowInstruction(const std::string& conversationId, const std::string& sentence,
                                          bool isMuted) {
    const Ptr<Conversation> conversation = GetConversation(conversationId);
    // A registered conversation wins over the sentence passed in, which only serves where the id
    // finds none. The voice manager hears only of the former.
    SetEventConversation(conversation ? conversation->GetSentence() : sentence);
    if (conversation) {
        _engine->GetVoiceManager()->ConversationStarted(*conversation, InstructionDialogueId, isMuted, nullptr);
    }
}

// Throws rather than returning without a dialogue. The message names the conversation id or, where
// that is empty, the sentence, so that the author can find the place in the XML.
GUIDialogue& ConversationManager::GetDialogueFor(const std::string& guiDialogueId, const std::string& conversationId,
                                                 const std::string& sentence) const {
    if (const Ptr<GUIDialogue> dialogue = SearchGUIDialogue(guiDialogueId)) {
        return *dialogue;
    }
    if (conversationId.empty()) {
        throw Exception(
            "Could not find Conversation GUI Dialogue with ID '{0}' for sentence '{1}'. Please check the engine XML.",
            guiDialogueId, sentence);
    }
    throw Exception("Could not find Conversation GUI Dialogue with ID '{0}' for conversation ID '{1}'. Please check "
                    "the engine XML.",
                    guiDialogueId, conversationId);
}

void ConversationManager::StartConversation(Ptr<GUIDialogue> guiDialogue, const std::string& conversationId,
                                            const std::string& sentence, Ptr<Element> targetElement, bool isMuted,
                                            bool allowAutoContinue) {
    if (!guiDialogue) {
        throw Exception("GUIDialogue provided is null");
    }
    // A registered conversation is shown with its own sentence; without an id, a sentence that is
    // not empty is shown. An unknown id, or neither id nor sentence, passes both branches and
    // leaves the dialogue's content alone.
    if (const Ptr<Conversation> conversation = GetConversation(conversationId)) {
        guiDialogue->UpdateConversation(*conversation, true, isMuted, allowAutoContinue);
        ShowNotificationTooltip(targetElement, conversation->GetSentence(), *guiDialogue);
    } else if (conversationId.empty() && !sentence.empty()) {
        guiDialogue->UpdateConversationSentence(sentence);
        ShowNotificationTooltip(targetElement, sentence, *guiDialogue);
    }
    if (guiDialogue->GetNextConvId() == "{End}") {
        guiDialogue->SetIsVisible(false);
    }
    guiDialogue->OpenPopup();
}

void ConversationManager::ShowLastConversation(const std::string& guiDialogueId) {
    const Ptr<GUIDialogue> dialogue = SearchGUIDialogue(guiDialogueId);
    if (!dialogue) {
        throw Exception("Could not find Conversation GUI Dialogue with ID '{0}'. Please check the engine XML.",
                        guiDialogueId);
    }
    dialogue->ShowLastConversation();
}

void ConversationManager::StopConversation(const std::string& guiDialogueId) {
    const Ptr<GUIDialogue> dialogue = SearchGUIDialogue(guiDialogueId);
    if (!dialogue) {
        throw Exception("Can't find GUI Dialogue with ID: '{0}'", guiDialogueId);
    }
    dialogue->EndConversation();
}

/// A hint cannot be read on the lowered tablet, so it is repeated at the element until the tablet is raised.
void ConversationManager::ShowNotificationTooltip(Ptr<Element> targetElement, const std::string& message,
                                                  const GUIDialogue& dialogue) {
    if (!targetElement || message.empty() || dialogue.GetId() != EventDialogueId) {
        return;
    }
    // Hidden before the tablet is looked at, so an earlier hint goes even when the new one needs
    // no tooltip.
    if (_elementWithTooltip) {
        _elementWithTooltip->HideNotificationTooltip();
    }
    const auto player = _engine->GetPlayer();
    const Ptr<ViewModels::Hand> hand = player ? player->GetHandHoldingKivtab() : nullptr;
    // With no player, or no hand holding the tablet, there is no raising to wait for, so no
    // tooltip is shown.
    if (!hand || hand->IsKivtabEnlarged()) {
        return;
    }
    _elementWithTooltip = targetElement;
    targetElement->ShowNotificationTooltip(message);

    const Handler handler{this, &ConversationManager::OnIsKivtabEnlargedChanged};
    // Removing first keeps a single subscription on this hand when several hints come before the
    // tablet is raised.
    hand->RemoveHandler(ViewModels::Hand::IsKivtabEnlargedProperty, handler);
    hand->AddHandler(ViewModels::Hand::IsKivtabEnlargedProperty, handler);
}

void ConversationManager::OnIsKivtabEnlargedChanged(DependencyObject& hand,
                                                    const DependencyPropertyChangedEventArgs& change) {
    // Listens for one change only; the next tooltip subscribes again.
    hand.RemoveHandler(change.Property, {this, &ConversationManager::OnIsKivtabEnlargedChanged});
    if (change.NewValue.As<bool>() && _elementWithTooltip) {
        // The member is emptied before the call, so anything that runs inside it no longer sees
        // this element as the one with a tooltip.
        std::exchange(_elementWithTooltip, nullptr)->HideNotificationTooltip();
    }
}

} // namespace Zemra::Zarar::Core
