/*
 * Turns a click on a label into a counted, possibly recorded click event followed by a command
 * call. OnGameObjectClick sets the order: count, decide on the record, raise the click, invoke the
 * command, then let the focus manager react. The command is kept as text and resolved against the
 * current data context at each use, so nothing bound is held between clicks. Two lookups on the
 * side find the image that the button shows and the one that its command would open, each falling
 * back on the object at the end of a binding.
 */
#include "viewmodels/gui/controls/GUIButton.h"

#include "core/bindings/Binding.h"
#include "core/bindings/BindingHelper.h"
#include "core/bindings/Nodes.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "engine/managers/ClickCounter.h"
#include "engine/managers/FocusManager.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "settings/ISetup.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/gui/controls/MethodBinding.h"
#include "viewmodels/gui/dialogue/GUIDialogue.h"
#include "viewmodels/gui/widgets/GUIMarkdown.h"
#include "viewmodels/progression/library/Image.h"
#include "viewmodels/progression/quizzes/ConversationOption.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::ViewModels::GUI {

namespace {

using Core::MarkupExtensions::Bindings::Binding;

/// Existing content counts on the tablet's answer buttons having this colour, whatever it gave them.
Value ReadNormalColor(const DependencyObject& button, const Value& stored) {
    // Any id that begins with this prefix matches, so "GUI_KivtabScreen_New_NextConvoA1" reads as
    // 0.94, 0.96, 0.97 even if Normal was set to red.
    const bool isTabletAnswer = button.GetId().starts_with("GUI_KivtabScreen_New_NextConvoA");
    return isTabletAnswer ? Value(Model::Color{0.94f, 0.96f, 0.97f, 1}) : stored;
}

/// The object from which the binding takes its last step.
Value GetOwnerOfBoundMember(Ptr<Binding> binding) {
    // For a path such as Page.Show this gives the Page object. The check for steps comes first
    // because back() on an empty list is undefined; without steps the result is an empty Value.
    const bool hasSteps = binding && !binding->GetNodesForVisiting().empty();
    return hasSteps ? binding->GetNodesForVisiting().back()->GetTarget() : Value();
}

// Callers must check that Command is not empty first. The result reflects the data context of this
// moment, so it is built again for each use rather than stored.
Helpers::Ploma::MethodBinding BindCommandOf(const GUIButton& button) {
    const auto context = Cast<Interfaces::IContextElement>(button.GetDataContext());
    if (!context) {
        throw ElementException(button, "The button has no data context on which to find '{0}'.", button.GetCommand());
    }
    return {*context, button.GetCommand(), button.GetCommandParameter()};
}

} // namespace

// NoBindings keeps the text as written: TryGetViewImage tests whether that text is itself a
// binding expression.
const Property<std::string> GUIButton::CommandProperty{
    {.Flags = Flag::WriteProtected | Flag::EditorChangeable | Flag::Internal | Flag::NoBindings}};
const Property<std::optional<std::string>> GUIButton::CommandParameterProperty{
    {.Flags = Flag::WriteProtected | Flag::EditorChangeable | Flag::Internal | Flag::NoBindings}};
const Property<Model::GUI::ButtonClickMode> GUIButton::ClickModeProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUIButton::NavigateToProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUIButton::SoundProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<int> GUIButton::TextWidthProperty{{.Default = -1, .Flags = Flag::WriteProtected | Flag::Internal}};
// The default of 0.1 seconds gives about ten clicks a second while the button is held.
const Property<float> GUIButton::RapidClickDelayProperty{
    {.Default = 0.1f, .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<bool> GUIButton::IsClickableProperty{{.Default = true, .Flags = Flag::EditorChangeable}};
// The converter works on the way out, so GetNormal can differ from the value passed to SetNormal.
const Property<Model::Color> GUIButton::NormalProperty{
    {.Default = Model::Color::White(), .Flags = Flag::EditorChangeable | Flag::Internal, .Converter = ReadNormalColor}};
const Property<Model::Color> GUIButton::HoverProperty{
    {.Default = Model::Color::FromBytes(217, 217, 217), .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Color> GUIButton::PressedProperty{
    {.Default = Model::Color::White(), .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Color> GUIButton::DisabledProperty{
    {.Default = Model::Color::White(), .Flags = Flag::EditorChangeable | Flag::Internal}};
// The default doubles as a marker: HasTextColor compares with it, so setting exactly this colour
// counts as choosing none.
const Property<Model::Color> GUIButton::TextColorProperty{
    {.Default = DefaultTextColor, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> GUIButton::ClickTriggerNumberKeyProperty{{.Default = "", .Flags = Flag::EditorChangeable}};
const Property<std::string> GUIButton::AccessibilityTextProperty{{.Flags = Flag::EditorChangeable}};

void GUIButton::Describe(TypeBuilder<GUIButton>& type) {
    type.Implements<Interfaces::IClickable>();
    // HasTextColor is registered as a member because it is computed from TextColor and has no
    // property behind it.
    type.Property("Command", CommandProperty)
        .Property("CommandParameter", CommandParameterProperty)
        .Property("ClickMode", ClickModeProperty)
        .Property("NavigateTo", NavigateToProperty)
        .Property("Sound", SoundProperty)
        .Property("TextWidth", TextWidthProperty)
        .Property("RapidClickDelay", RapidClickDelayProperty)
        .Property("IsClickable", IsClickableProperty)
        .Property("Normal", NormalProperty)
        .Property("Hover", HoverProperty)
        .Property("Pressed", PressedProperty)
        .Property("Disabled", DisabledProperty)
        .Property("TextColor", TextColorProperty)
        .Property("ClickTriggerNumberKey", ClickTriggerNumberKeyProperty)
        .Property("AccessibilityText", AccessibilityTextProperty)
        .Member("HasTextColor", &GUIButton::HasTextColor);
}

void GUIButton::OnLoad() {
    // Reading through GetNormal applies the converter, so the tablet's answer buttons start in
    // their fixed colour.
    SetColor(GetNormal());
    Super::OnLoad();
}

void GUIButton::CheckGUIId() {
    // Only a warning, and only when play history is being recorded; a button with a generated id
    // still loads.
    if (IsIdAutogenerated() && GetEngineRoot()->GetSetup()->IsPlayHistoryRecordMode()) {
        DebugHelper::LogWarning(
            LogCategory::ContentOrArt,
            Format("Buttons need id, or we will not be able to record their click. current name is: {0}", GetName()));
    }
}

void GUIButton::OnGameObjectClick(Model::HandType hand, bool /*saveInPlayHistory*/) {
    // Fetched before the command runs, so that the last step need not look for the engine through
    // this button again.
    const Ptr<IEngine> engine = GetEngineRoot();
    CountClick();
    // The record is made before the click has any effect. CanExecute decides here only about
    // recording: the count, the click event and the call to Invoke do not depend on it. With a
    // command but no data context this line throws, after the click was counted.
    if ((GetCommand().empty() || BindCommandOf(*this).CanExecute()) && IsAllowedToRecord()) {
        engine->GetPlayHistoryRecorder()->RecordClick(*this);
    }
    OnClick(*Make<Triggers::ClickEventArgs>(hand));
    if (!GetCommand().empty()) {
        // Bound a second time, because whatever OnClick set off may have changed the data context
        // since the check above.
        BindCommandOf(*this).Invoke();
    }
    engine->GetFocusManager()->ExitExamineModeIfNoInteraction();
}

void GUIButton::CountClick() const {
    // The whole command must equal "ReadMore"; a binding that merely ends in it counts as an
    // element click.
    if (GetCommand() == "ReadMore") {
        GetEngineRoot()->GetClickCounter()->IncreaseTheoryClicks();
    } else {
        GetEngineRoot()->GetClickCounter()->IncreaseElementClicks();
    }
}

bool GUIButton::IsAllowedToRecord() const {
    if (GetCommand() == "ZoomOut") {
        // Zooming out while the player's hands are still animating leaves no record, though the
        // command is still invoked.
        return !GetEngineRoot()->IsPlayerHandsAnimating();
    }
    // An option records itself: the button that shows it depends on the shuffle.
    const Ptr<GUIDialogue> dialogue = GetParent<GUIDialogue>();
    // With one option or none the button records the click; from two options on it leaves that to
    // the option. Outside a dialogue the button records it.
    return !(GetCommand() == "NextConversationCommand" && dialogue && dialogue->GetOptions()->GetCount() >= 2);
}

void GUIButton::OnGameObjectHover(bool isHovered) {
    // Without a player the hover is dropped. The end of a hover is passed on as null.
    if (const Ptr<Player> player = GetEngineRoot()->GetPlayer()) {
        player->SetHoveredItem(isHovered ? this : nullptr);
    }
}

Ptr<Image> GUIButton::TryGetImage() const {
    const std::string source = GetImageSource();
    // An empty source ends the search here with null; only a source that names no engine image
    // goes on to the binding.
    if (const Ptr<Image> image = FindEngineImage(source); image || source.empty()) {
        return image;
    }
    // If ImageSource is bound to Picture.Source, the owner of the last step is Picture, which is
    // returned if it is an Image.
    return Cast<Image>(GetOwnerOfBoundMember(Cast<Binding>(GetMarkupExtension(ImageSourceProperty))));
}

Ptr<Image> GUIButton::TryGetViewImage() const {
    const std::string command = GetCommand();
    const Ptr<GUIDialogue> dialogue = GetParent<GUIDialogue>();
    // The plain command name means the dialogue's own image, so it needs a dialogue with an image
    // id.
    if (command == ViewImageCommandName && dialogue && !dialogue->GetImageId().empty()) {
        return GetEngineRoot()->GetImages()->GetItem(dialogue->GetImageId());
    }
    // Otherwise the command must be a binding expression that mentions the view command; other
    // commands open no image.
    if (!Text::Contains(command, ViewImageCommandName) ||
        !Helpers::Ploma::BindingHelper::IsBindingExpression(command)) {
        return nullptr;
    }
    // This binding serves only to find the object that owns the command, and is torn down as soon
    // as the owner is known.
    const Ref<Binding> binding = GetEngineRoot()->GetMarkupExtensionFactory()->CreateBinding(GetDataContext(), command);
    const Ptr<GUIMarkdown> page = Cast<GUIMarkdown>(GetOwnerOfBoundMember(binding));
    binding->TearDown();
    // Of a page with several images the first one is returned.
    return page && page->HasImages() ? page->GetImages()->GetItem(0) : nullptr;
}

} // namespace Zemra::Zarar::ViewModels::GUI
