/*
 * Shows a modal message with a row of buttons and passes the clicked one on to a handler. Showing
 * a model wraps the running of its triggers in such a handler and then takes the same path as
 * showing plain text, which fills the bound properties and builds the buttons anew. A click
 * travels from the button to the dialog, which hides itself and then calls the handler. Triggers
 * started by a click may outlast it, so the dialog holds them until their actions end.
 */
#include "engine/managers/MessageDialog.h"

#include "engine/EngineBase.h"
#include "engine/IEngine.h"
#include "foundation/scheduling/Command.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Text.h"
#include "model/conditions/TriggerModels.h"
#include "model/progression/ConversationModels.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/triggers/ConditionTriggers.h"

namespace Zemra::Zarar::Core {

using Model::Enums::MessageDialogButtons;

const Property<std::string> MessageDialogButton::TextProperty{
    {.Default = "Hello world", .Flags = Flag::NonPersistent | Flag::WriteProtected}};

void MessageDialogButton::Describe(TypeBuilder<MessageDialogButton>& type) {
    type.Implements<Interfaces::IContextElement>()
        .Property("Text", TextProperty)
        .Member("UppercaseText", &MessageDialogButton::GetUppercaseText)
        .Member("IsPositive", &MessageDialogButton::IsPositive)
        .Member("ClickCommand", &MessageDialogButton::_clickCommand)
        .Method("Click", &MessageDialogButton::Click);
}

// The base class gets a fresh model made just for this button. The caption comes from the enum
// value and passes through `SetText`, so it is localized like any other text.
void MessageDialogButton::Init(MessageDialogButtons button, IEngine& engine, ButtonHandler onClicked) {
    Super::Init(Make<Model::MessageDialogButtonModel>(), engine);
    _button = button;
    _onClicked = std::move(onClicked);
    _clickCommand = Command::Create({this, &MessageDialogButton::Click});
    SetText(ToText(button));
}

void MessageDialogButton::SetText(const std::string& value) {
    SetProtected(TextProperty, Helpers::Extensions::StringExtensions::Localize(value));
}

std::string MessageDialogButton::GetUppercaseText() const {
    return Text::ToUpper(GetText());
}

bool MessageDialogButton::IsPositive() const {
    return _button == MessageDialogButtons::Yes || _button == MessageDialogButtons::Ok;
}

// Lets go of the handler, which leads back to the dialog. This can happen in the middle of this
// button's own click, when the handler shows the next message; `Click` therefore calls a copy.
void MessageDialogButton::Destroy() {
    _onClicked = nullptr;
    Super::Destroy();
}

// Localized on being set, so `Show` passes its text on as it got it.
const Property<std::string> MessageDialog::TextProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Coerce = &MessageDialog::Localize}};
const Property<std::string> MessageDialog::TitleProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Coerce = &MessageDialog::Localize}};
const Property<bool> MessageDialog::IsVisibleProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<Ref<Tirnel::Collection<MessageDialogButton>>> MessageDialog::ButtonsProperty{
    {.Flags = Flag::NonPersistent | Flag::EditorChangeable}};
const Property<Ref<Tirnel::Collection<MessageDialog::DialogTrigger>>> MessageDialog::TriggersProperty{
    {.Flags = Flag::NonPersistent | Flag::EditorChangeable}};

void MessageDialog::Describe(TypeBuilder<MessageDialog>& type) {
    type.Property("Text", TextProperty)
        .Property("Title", TitleProperty)
        .Property("IsVisible", IsVisibleProperty)
        .Property("Buttons", ButtonsProperty)
        .Property("Triggers", TriggersProperty);
}

// Both collections are made here and used without a check later, so this must run before the first
// `Show`.
void MessageDialog::Init(IEngine& engine) {
    Super::Init();
    _engine = engine;
    Set(ButtonsProperty, Make<Tirnel::Collection<MessageDialogButton>>());
    Set(TriggersProperty, Make<Tirnel::Collection<DialogTrigger>>());
}

Ptr<Tirnel::Collection<MessageDialogButton>> MessageDialog::GetButtons() const {
    return Get(ButtonsProperty);
}

Ptr<Tirnel::Collection<MessageDialog::DialogTrigger>> MessageDialog::GetTriggers() const {
    return Get(TriggersProperty);
}

std::string MessageDialog::Localize(const std::string& text) const {
    return Helpers::Extensions::StringExtensions::Localize(text);
}

void MessageDialog::Show(Model::MessageDialogModel& model) {
    // A model that names no buttons still gets Ok, so that the message can be answered.
    const MessageDialogButtons buttons =
        Text::IsNullOrEmpty(model.Buttons)
            ? MessageDialogButtons::Ok
            : Helpers::Extensions::StringExtensions::ToEnum<MessageDialogButtons>(*model.Buttons, true);
    // The handler holds a reference to the model, because the click comes long after this call has
    // returned.
    const auto runTriggers = [this, shown = Ref<Model::MessageDialogModel>(model)](MessageDialogButtons button) {
        RunTriggers(*shown, button);
    };
    Show(model.Title.value_or(""), model.Text.value_or(""), buttons, {this, runTriggers});
}

void MessageDialog::Show(const std::string& title, const std::string& text, MessageDialogButtons buttons,
                         const ButtonHandler& onClicked) {
    using enum MessageDialogButtons;
    SetProtected(IsVisibleProperty, true);
    SetProtected(TitleProperty, title);
    SetProtected(TextProperty, text);
    _onClicked = onClicked;

    // The message before may still be unanswered, and its buttons would otherwise stand beside the
    // new ones.
    ClearButtons();
    // The order of this list is the order of the buttons, whatever the order in the mask: Yes | No
    // adds No first and then Yes.
    for (const MessageDialogButtons button : {Cancel, No, Yes, Ok}) {
        if ((buttons & button) == button) {
            GetButtons()->Add(
                Make<MessageDialogButton>(button, *_engine, ButtonHandler{this, &MessageDialog::OnButtonClicked}));
        }
    }
}

void MessageDialog::OnButtonClicked(MessageDialogButtons button) {
    // Whoever hears what the answer leads to, such as the next message, may ask the lab to close: the answer is over
    // first.
    const EngineBase::KeptWhole answering{Cast<EngineBase>(_engine.Get())};
    // A copy, because hiding the dialog or the handler itself may show the next one.
    const ButtonHandler onClicked = _onClicked;
    // Hidden before the handler is called: if the handler shows another message, hiding afterwards
    // would take that one away.
    SetProtected(IsVisibleProperty, false);
    onClicked(button);
}

void MessageDialog::RunTriggers(Model::MessageDialogModel& model, MessageDialogButtons button) {
    // Clears out the triggers of the click before, so that the collection holds those of this
    // click alone.
    RetireTriggers();
    for (const auto triggerModel : *model.Triggers) {
        // An exact match, not a test of a mask: a trigger answers one button, and several for the
        // same button run in the model's order.
        if (triggerModel->Button == button) {
            // Of a copy, or the trigger of the next click would find this one's state in the model.
            const auto trigger =
                Make<DialogTrigger>(CastOrThrow<Model::Triggers::TriggerModel>(triggerModel->DeepCopy()), *_engine);
            // Added before it is activated, so that `RetireTriggers` finds it even if its actions
            // lead to another click at once.
            GetTriggers()->Add(trigger);
            trigger->Activate();
        }
    }
}

// Moves the last click's triggers in with the earlier ones and then keeps those that are still
// running. The loop walks the old list, taken out by the exchange, while it fills the emptied
// member. With one trigger left from before and two from the last click, of which one has ended,
// two remain.
void MessageDialog::RetireTriggers() {
    _busyTriggers.insert(_busyTriggers.end(), GetTriggers()->begin(), GetTriggers()->end());
    GetTriggers()->Clear();
    for (const Ref<DialogTrigger>& trigger : std::exchange(_busyTriggers, {})) {
        if (const auto list = trigger->GetActionsToInvoke(); list && list->IsRunning()) {
            _busyTriggers.push_back(trigger);
        }
    }
}

void MessageDialog::ClearButtons() {
    for (const Ptr<MessageDialogButton> button : *GetButtons()) {
        // Destroyed before it leaves the collection, so that a button still held elsewhere no
        // longer leads back to this dialog.
        button->Destroy();
    }
    GetButtons()->Clear();
}

void MessageDialog::Destroy() {
    ClearButtons();
    _engine = nullptr;
}

void MessageDialog::ReleaseReferences() {
    // The handler may hold a model, and the busy triggers are dropped even if their actions still
    // run.
    _onClicked = nullptr;
    _busyTriggers.clear();
    Super::ReleaseReferences();
}

} // namespace Zemra::Zarar::Core
