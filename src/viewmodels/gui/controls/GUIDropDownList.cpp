/*
 * Fills a list of choices when the control is shown and empties it when it is hidden. The choices
 * come from the text in Items, or from the live object behind Target, wrapped in a source that
 * hides its kind. While the list is shown, a change of SelectedItem goes to the source, the label
 * text and the play history, and a change in the live object comes back through the source's event
 * as a new SelectedItem. Handlers go on after loading and come off before unloading, so the two
 * phases must stay paired.
 */
#include "viewmodels/gui/controls/GUIDropDownList.h"

#include "core/bindings/Binding.h"
#include "core/bindings/BindingHelper.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "engine/managers/TextPreparer.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "kit/text/Text.h"
#include "settings/ISetup.h"
#include "viewmodels/base/Fields.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/gui/text/MarkupHelper.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/states/StateGroup.h"

namespace Zemra::Zarar::ViewModels::GUI {

// NoBindings keeps the expression as text, which LoadItemsFromTarget needs in order to parse the
// path itself.
const Property<std::string> GUIDropDownList::TargetProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal | Flag::NoBindings}};
const Property<std::string> GUIDropDownList::ItemsProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal | Flag::NoBindings}};
const Property<std::string> GUIDropDownList::HighlightImageProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUIDropDownList::BackgroundImageProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
// Unlike Target and Items this one is not write-protected, since both the user's choice and the
// source change it at run time.
const Property<std::optional<std::string>> GUIDropDownList::SelectedItemProperty;
const Property<int> GUIDropDownList::MaxVisibleItemsProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<int> GUIDropDownList::ScrollBarWidthProperty{
    {.Default = 15, .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUIDropDownList::ScrollBarBackgroundImageProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUIDropDownList::ScrollBarForegroundImageProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Enums::TextAlignment> GUIDropDownList::TextAlignProperty{
    {.Default = Model::Enums::TextAlignment::Right, .Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Model::Color> GUIDropDownList::HighlightColorProperty{
    {.Default = Model::Color::White(), .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Color> GUIDropDownList::TextColorProperty{
    {.Default = Model::Color::White(), .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Color> GUIDropDownList::TextHighlightColorProperty{
    {.Default = Model::Color::White(), .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Model::Vector2> GUIDropDownList::PaddingProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};

void GUIDropDownList::Describe(TypeBuilder<GUIDropDownList>& type) {
    type.Implements<Interfaces::IClickable>();
    type.Property("Target", TargetProperty)
        .Property("Items", ItemsProperty)
        .Property("HighlightImage", HighlightImageProperty)
        .Property("BackgroundImage", BackgroundImageProperty)
        .Property("SelectedItem", SelectedItemProperty)
        .Property("MaxVisibleItems", MaxVisibleItemsProperty)
        .Property("ScrollBarWidth", ScrollBarWidthProperty)
        .Property("ScrollBarBackgroundImage", ScrollBarBackgroundImageProperty)
        .Property("ScrollBarForegroundImage", ScrollBarForegroundImageProperty)
        .Property("TextAlign", TextAlignProperty)
        .Property("HighlightColor", HighlightColorProperty)
        .Property("TextColor", TextColorProperty)
        .Property("TextHighlightColor", TextHighlightColorProperty)
        .Property("Padding", PaddingProperty);
}

std::string GUIDropDownList::GetSelectedItemTitle() const {
    // No selection gives an empty title. An item that is not in the list, or any item while the
    // list is hidden, is returned as it stands.
    const std::string item = GetSelectedItem().value_or("");
    return !item.empty() && _itemTitles.Contains(item) ? _itemTitles.At(item) : item;
}

void GUIDropDownList::OnGameObjectClick(Model::HandType /*hand*/, bool /*saveInPlayHistory*/) {
    // A click is only recorded; the choice itself arrives later through SelectedItem.
    GetEngineRoot()->GetPlayHistoryRecorder()->RecordClick(*this);
}

void GUIDropDownList::OnLoad() {
    Super::OnLoad();
    // Either one is enough at this point. A Target that leads to a parameter needs Items as well,
    // but that shows only in OnShow, when the target is resolved.
    if (GetItems().empty() && GetTarget().empty()) {
        throw ElementException(this, "DropDownList doesn't have Target and Items specified. If you used the now "
                                     "obsolete Contents property, just change it to Items.");
    }
}

void GUIDropDownList::OnShow() {
    // Target wins when both are given. For an authored list, "A;;B;" yields just A and B.
    if (GetTarget().empty()) {
        AddItems(Text::Split(GetItems(), ';', Text::SplitOptions::RemoveEmpty));
    } else {
        LoadItemsFromTarget();
    }
    Super::OnShow();
    // Attached last, so changes to SelectedItem made during loading or by the base are neither
    // sent to the source nor recorded from here.
    AddHandler(SelectedItemProperty, {this, &GUIDropDownList::SelectedItemChangedHandler});
}

void GUIDropDownList::OnHide() {
    // Detached first, so that nothing done while hiding reaches the source or the play history.
    RemoveHandler(SelectedItemProperty, {this, &GUIDropDownList::SelectedItemChangedHandler});
    Super::OnHide();
    UnloadItems();
}

void GUIDropDownList::LoadItemsFromTarget() {
    const std::optional<std::string> path = Helpers::Ploma::BindingHelper::TryGetBindingPath(GetTarget());
    if (!path) {
        throw ElementException(this, "Target provided is not a valid Binding path: '{0}'", GetTarget());
    }
    // The path starts at the parent element, not at this list. The binding is read once and torn
    // down, so if the path later leads to another object, the list notices at its next OnShow.
    const auto binding = GetMarkupExtensionFactory(this)->CreateBindingFromPath(GetParentElement(), *path);
    const Value target = binding->GetValue();
    binding->TearDown();

    std::vector<std::string> items;
    try {
        _source = CreateSource(target);
        // A target of an unsupported kind is no error here: the list stays empty and works without
        // a source.
        if (!_source) {
            return;
        }
        items = _source->GetItems();
    } catch (const Exception& failure) {
        // The sources do not know which element they serve, so their errors are wrapped in one
        // that names this list and keeps the original as its cause.
        throw ElementException(this, failure.what(), std::current_exception());
    }
    AddItems(items);
    // Subscribed after the titles are in place, so a reported choice can already be turned into
    // its title.
    _source->SourceSelectionChange += {this, &GUIDropDownList::OnSourceSelectionChange};
}

Ref<GUIDropDownList::Source> GUIDropDownList::CreateSource(const Value& target) {
    if (const auto collection = Cast<Tirnel::CollectionBase>(target)) {
        return Make<GUIDropDownListSources::GUIDropDownListCollectionSource>(*collection);
    }
    if (const auto stateGroup = Cast<StateGroup>(target)) {
        return Make<GUIDropDownListSources::GUIDropDownListStateGroupSource>(*stateGroup);
    }
    if (const auto parameter = Cast<Parameter>(target)) {
        // Only a parameter needs Items too: it holds a bare number, and Items gives the texts and
        // values to choose from.
        return Make<GUIDropDownListSources::GUIDropDownListParameterSource>(*parameter, GetItems());
    }
    return nullptr;
}

void GUIDropDownList::AddItems(const std::vector<std::string>& items) {
    const Ptr<IEngine> engine = GetEngineRoot();
    const auto platform = Helpers::Extensions::SetupExtensions::GetPlatformMode(*engine->GetSetup());
    for (const std::string& item : items) {
        const std::string prepared = engine->GetTextPreparer()->PrepareForDisplay(item);
        // The key stays the raw item, because that is what SelectedItem holds and what the source
        // compares with; only the title is prepared for display.
        _itemTitles.Add(item, Helpers::MarkupSupport::MarkupHelper::GetBasicTextOrAsWritten(prepared, platform));
    }
}

void GUIDropDownList::UnloadItems() {
    _itemTitles.Clear();
    // An authored list has no source and skips this. Dispose is needed because the source has its
    // own handler on the live object, which would otherwise go on calling it.
    if (const Ref<Source> source = std::exchange(_source, nullptr)) {
        source->SourceSelectionChange.RemoveAllOf(*this);
        source->Dispose();
    }
}

void GUIDropDownList::SelectedItemChangedHandler(const Choice& oldItem, const Choice& newItem) {
    // This also runs when the change came from the source, which then hears its own choice once
    // more.
    if (_source) {
        _source->OnDropDownListSelectionChange(newItem);
    }
    SetText(GetSelectedItemTitle());
    // The first choice, made when nothing was selected, is not recorded; a change from A to B is,
    // and so is clearing A.
    if (oldItem) {
        GetEngineRoot()->GetPlayHistoryRecorder()->RecordSetterForDependencyPropertyValue(*this, SelectedItemProperty);
    }
}

} // namespace Zemra::Zarar::ViewModels::GUI
