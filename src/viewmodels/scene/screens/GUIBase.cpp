/*
 * Turns the position and source texts of a GUI into a point in units and a context object. OnLoad
 * computes both once; later a change of Position is followed between Activate and Deactivate, and
 * a change of Source from load on. The position text runs through StringToVector2 and ToUnits,
 * which draw on the parent's size and the DPI scaling. A source that names an unknown id raises an
 * ElementException, and so does a non-empty position without exactly two parts.
 */
#include "viewmodels/scene/screens/GUIBase.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "model/gui/GUIWidgetModels.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/panels/GUIScreen.h"

namespace Zemra::Zarar::ViewModels {

const Property<std::string> GUIBase::NameProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUIBase::AtlasPathProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal | Flag::NoBindings}};
const Property<std::string> GUIBase::ImageSourceProperty{{.Default = "", .Flags = Flag::EditorChangeable}};
const Property<std::string> GUIBase::FontPathProperty{
    {.Default = "", .Flags = Flag::EditorChangeable | Flag::Inheritable}};
const Property<std::string> GUIBase::PositionProperty{{.Default = "0,0", .Flags = Flag::EditorChangeable}};
const Property<Model::Vector2> GUIBase::ActualPositionProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<Model::Enums::WidgetPivot> GUIBase::PivotProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<std::string> GUIBase::SourceProperty{{.Flags = Flag::Internal}};
// Weak, because the context can be the object itself, as with "{This}", and an owning reference
// would then keep it alive.
const Property<Weak<DependencyObject>> GUIBase::ContextProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected | Flag::Internal}};
const Property<float> GUIBase::RotationProperty{{.Flags = Flag::EditorChangeable | Flag::NoBindings}};

void GUIBase::Describe(TypeBuilder<GUIBase>& type) {
    type.Implements<Interfaces::IContextElement>();
    type.Property("Name", NameProperty)
        .Property("AtlasPath", AtlasPathProperty)
        .Property("ImageSource", ImageSourceProperty)
        .Property("FontPath", FontPathProperty)
        .Property("Position", PositionProperty)
        .Property("ActualPosition", ActualPositionProperty)
        .Property("Pivot", PivotProperty)
        .Property("Source", SourceProperty)
        .Property("Context", ContextProperty)
        .Property("Rotation", RotationProperty)
        .Member("IsShowOnStart", &GUIBase::IsShowOnStart)
        .Member("ParentGUIBase", &GUIBase::GetParentGUIBase)
        .Member("LocalizedFontPath", &GUIBase::GetLocalizedFontPath);
}

void GUIBase::Init(Model::GUI::GUIViewBaseModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

std::string GUIBase::GetLocalizedFontPath() const {
    return Helpers::LocalizationHelper::GetLocalizedFontPath(GetFontPath(), GetEngineRoot()->GetSetup()->GetLanguage());
}

float GUIBase::GetDPIScaling() const {
    return GetParent<GUI::GUIScreen>() ? 1 : GetEngineRoot()->GetSetup()->GetDPIScaling();
}

Model::Vector2 GUIBase::GetParentSize() const {
    if (const auto widget = GetParent<GUI::GUIWidget>()) {
        return widget->GetSize();
    }
    const auto width = static_cast<float>(GetEngineRoot()->GetScreenWidth());
    const auto height = static_cast<float>(GetEngineRoot()->GetScreenHeight());
    // A screen of 1600 by 1000 is above the 800 limit, so it counts as 1600 / 1000 * 800 = 1280 by
    // 800. The ratio of the sides is kept, and a height of 0 never reaches the division.
    if (height > UiRootMaximumHeight) {
        return {width / height * UiRootMaximumHeight, UiRootMaximumHeight};
    }
    return {width, height};
}

// With a parent of 400 by 300 and a scaling of 2, "50%-10,20" gives X = 200 - 20 = 180 and Y = 40.
// Empty text is zero, while "10" or "1,2,3" throws.
Model::Vector2 GUIBase::StringToVector2(std::string_view text) const {
    if (text.empty()) {
        return Model::Vector2::Zero();
    }
    const std::vector<std::string> parts = Text::Split(text, ',');
    if (parts.size() != 2) {
        throw ElementException(this, "Could not parse Vector2 from string '{0}'", text);
    }
    const Model::Vector2 parentSize = GetParentSize();
    return {ToUnits(parts[0], parentSize.X), ToUnits(parts[1], parentSize.Y)};
}

Model::Vector2 GUIBase::StringToVector2(std::string_view text, bool& isRelative) const {
    isRelative = Text::Contains(text, '%');
    return StringToVector2(text);
}

// Only plain numbers and offsets are multiplied by the DPI scaling; the share is already in the
// parent's units.
float GUIBase::ToUnits(std::string_view part, float parentLength) const {
    const std::vector<std::string> pieces = Text::Split(part, '%');
    if (pieces.size() < 2) {
        return Number::ParseFloat(part) * GetDPIScaling();
    }
    const float share = Number::ParseFloat(pieces[0]) / 100 * parentLength;
    // A leading plus is stripped before parsing, and a minus stays to make the offset negative.
    // Nothing after the percent sign means no offset.
    const std::string offset = Text::TrimStart(Text::Trim(pieces[1]), "+");
    return offset.empty() ? share : share + Number::ParseFloat(offset) * GetDPIScaling();
}

void GUIBase::UpdateActualPosition() {
    SetActualPosition(StringToVector2(GetPosition()));
}

void GUIBase::UpdateContext() {
    const auto panel = GetParent<GUI::GUIPanel>();
    if (panel) {
        // Removed before it can be added again, so repeated calls leave at most one handler on the
        // panel, and none once a source is named.
        panel->RemoveHandler(ContextProperty, {this, &GUIBase::UpdateContext});
    }
    SetContext(FindSource());
    if (panel && GetSource().empty()) {
        panel->AddHandler(ContextProperty, {this, &GUIBase::UpdateContext});
    }
}

Ptr<DependencyObject> GUIBase::FindSource() {
    const std::string source = GetSource();
    if (source.empty()) {
        return nullptr;
    }
    if (source == "{This}") {
        return this;
    }
    if (source == "{EngineRoot}") {
        return Cast<DependencyObject>(GetEngineRoot());
    }
    // The id has to be in the engine's lookup by the time this runs, at load or when Source
    // changes.
    const Ptr<DependencyObject> named = GetEngineRoot()->GetLookup()->Find(source);
    if (!named) {
        throw ElementException(GetModel(), "Cannot find GUIPanel Source=\"{0}\"", source);
    }
    return named;
}

void GUIBase::CheckGUIId() {
    if (GetEngineRoot()->GetSetup()->IsDebugMode() && !GetName().empty()) {
        DebugHelper::LogWarning(
            LogCategory::ContentOrArt,
            Format("Please stop using names for GUIs, they are obsolete, use Id instead. current name is: {0}",
                   GetName()));
    }
}

// Each step up spends one level. With two GUI ancestors, depth 1 gives the nearer, depth 2 the
// farther, and so does depth 5; 0 or less gives the object itself.
GUIBase& GUIBase::FindParent(int depth) {
    const Ptr<GUIBase> parent = depth > 0 ? GetParent<GUIBase>() : nullptr;
    return parent ? parent->FindParent(depth - 1) : *this;
}

// Null for a parent that is not a panel, which ends the upward walk in GetPanel.
Ptr<GUIBase> GUIBase::GetParentIfPanel() const {
    return Cast<GUI::GUIPanel>(GetParent());
}

void GUIBase::OnLoad() {
    Super::OnLoad();
    UpdateActualPosition();
    CheckGUIId();
    UpdateContext();
    AddHandler(SourceProperty, {this, &GUIBase::UpdateContext});
}

void GUIBase::Activate() {
    Super::Activate();
    AddHandler(PositionProperty, {this, &GUIBase::UpdateActualPosition});
}

void GUIBase::Deactivate() {
    RemoveHandler(PositionProperty, {this, &GUIBase::UpdateActualPosition});
    Super::Deactivate();
}

void GUIBase::OnShow() {
    Super::OnShow();
    InvokePropertyChangedHandlersOnce(IsVisibleInHierarchyProperty);
}

} // namespace Zemra::Zarar::ViewModels
