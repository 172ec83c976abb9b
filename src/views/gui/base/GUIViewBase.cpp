/*
 * Gives a GUI view one scene object and carries changes of its view model over to it. Init
 * subscribes for good, while Show makes the object, then follows position and rotation and runs
 * OnLoad and OnShow; Hide drops what was followed but leaves the object for the next Show, and
 * Destroy removes it. The object has to come before the handlers, because they write to its
 * transform and do nothing while there is none. Atlases and fonts are found through the engine's
 * assets, an atlas falling back to the parent view and a font to the one without a language.
 */
#include "views/gui/base/GUIViewBase.h"

#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "localization/LocalizationHelper.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/Tweeners.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/layout/ChildLayouts.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "platform/widgets/text/Font.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/panels/GUIPanel.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "views/common/SceneRoots.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/WexaUtils.h"
#include "views/gui/document/MarkdownBinding.h"
#include "views/scene/components/ViewableHolder.h"

namespace Zemra::Zarar::Views::GUI {

using Helpers::KelvoHelper::IsKelvoAvailable;
namespace KelvoExtensions = Helpers::Extensions::KelvoExtensions;

namespace {

// The last resort of FindParentObject, for a view with neither a parent view nor a panel view that
// has an object.
constexpr std::string_view GuiAnchorPath = "UIRoot/Camera/Anchor";

/// The fonts of a language that a lab was found to lack, each warned of once in a run.
struct FontsWarnedOf {
    OrderedSet<std::string> Paths;
};

/// Enables or disables the tweens of a whole subtree, other views' objects included.
void ApplyVisibilityToTweens(Kelvo::Transform& target, bool value) {
    for (const Ptr<Kelvo::UITweener>& tween : target.GetGameObject().GetComponents<Kelvo::UITweener>()) {
        tween->SetEnabled(value);
    }
    for (const Ptr<Kelvo::Transform>& child : target.GetChildren()) {
        ApplyVisibilityToTweens(*child, value);
    }
}

} // namespace

// These two handlers are not put in _followedProperties, so Hide leaves them attached. The
// visibility handler therefore has to ask for itself whether the GUI is shown.
void GUIViewBase::Init(ViewModels::GUIBase& viewModel, Ptr<IView> parent) {
    Super::Init(viewModel, parent);
    viewModel.AttachAnchor += {this, &GUIViewBase::ViewModelOnAttachAnchor};
    viewModel.AddHandler(ViewModels::Viewable::IsVisibleInHierarchyProperty,
                         {this, &GUIViewBase::IsVisibleInHierarchyChangedHandler});
}

ViewModels::GUIBase& GUIViewBase::GetViewModel() const {
    return CastOrThrow<ViewModels::GUIBase>(GetViewable());
}

Ptr<Kelvo::Transform> GUIViewBase::GetGUITransform() const {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    return object ? &object->GetTransform() : nullptr;
}

Model::Vector2 GUIViewBase::GetPosition() const {
    return GetViewModel().GetActualPosition();
}

Ptr<Kelvo::UIAtlas> GUIViewBase::GetUIAtlas() {
    return GetUIAtlas(GetViewModel().GetAtlasPath());
}

Ptr<Kelvo::UIAtlas> GUIViewBase::GetUIAtlas(const std::string& atlasPath) {
    // The parent is asked with its own view model's path, so a chain of empty paths climbs until a
    // view names an atlas, or ends in null at the topmost view. This result is not kept in
    // _uiAtlas, so each call asks the parent again.
    if (atlasPath.empty()) {
        const Ptr<GUIViewBase> parent = GetParentViewBase();
        return parent ? parent->GetUIAtlas() : nullptr;
    }
    if (!_uiAtlas) {
        _uiAtlas = &FindAtlas(atlasPath);
    }
    return _uiAtlas;
}

Kelvo::UIAtlas& GUIViewBase::FindAtlas(const std::string& atlasPath) const {
    const Ptr<Kelvo::GameObject> asset = GetEngineRoot().FindAsset(atlasPath);
    if (!asset) {
        throw ElementException(this, "Atlas '{0}' is not found. Requester: '{1}'", atlasPath, GetViewModel().GetId());
    }
    const Ptr<Kelvo::UIAtlas> atlas = asset->GetComponent<Kelvo::UIAtlas>();
    if (!atlas) {
        throw ElementException(this, "Atlas '{0}' has no atlas component attached. Requester: '{1}'", atlasPath,
                               GetViewModel().GetId());
    }
    return *atlas;
}

Ptr<Kelvo::Font> GUIViewBase::GetFont(const std::string& fontPath) const {
    // No path names no asset: the labels keep the default font.
    if (fontPath.empty()) {
        return nullptr;
    }
    const Ptr<Kelvo::GameObject> asset = FindFontAsset(fontPath);
    if (!asset) {
        ThrowFontNotFound(fontPath);
    }
    const Ptr<Kelvo::UIFont> font = asset->GetComponent<Kelvo::UIFont>();
    // Null also comes from a UIFont without a dynamic font, so callers have to accept null even
    // for an asset that was found.
    return font ? Ptr<Kelvo::Font>(font->DynamicFont) : nullptr;
}

Ptr<Kelvo::GameObject> GUIViewBase::FindFontAsset(const std::string& fontPath) const {
    const Ptr<Kelvo::GameObject> asset = GetEngineRoot().FindAsset(fontPath);
    if (!asset) {
        return FindFontOfNoLanguage(fontPath);
    }
    // Only a font found under its own path is given a fallback here; the one returned by
    // FindFontOfNoLanguage is already the font that would serve as fallback.
    LeanOnTheFontOfNoLanguage(fontPath, *asset);
    return asset;
}

// A language's font covers its own script, and a text in it holds numbers, units and names in Latin letters too
// ("25.00 mL", "pH"), as a lab not translated into it holds nothing else: the lab's font of no language draws those,
// where the system's fonts drew them, or nothing where a learner's system has none.
void GUIViewBase::LeanOnTheFontOfNoLanguage(const std::string& fontPath, Kelvo::GameObject& asset) const {
    const std::string plain = PathOfNoLanguage(fontPath);
    const Ptr<Kelvo::UIFont> font = asset.GetComponent<Kelvo::UIFont>();
    // A path without the language's suffix has no plain counterpart, and a font that already has a
    // fallback keeps it. The asset lookup below is thus skipped once a fallback has been set.
    if (plain.empty() || !font || !font->DynamicFont || font->DynamicFont->GetFallback()) {
        return;
    }
    const Ptr<Kelvo::GameObject> of = GetEngineRoot().FindAsset(plain);
    const Ptr<Kelvo::UIFont> fallback = of ? of->GetComponent<Kelvo::UIFont>() : nullptr;
    // Where the plain font is missing too, the font simply stays without a fallback, and the next
    // request for it looks again.
    if (fallback && fallback->DynamicFont) {
        font->DynamicFont->SetFallback(fallback->DynamicFont);
    }
}

// With the language "de", "Fonts/Main.de" has 13 characters and loses the 3 of ".de", which leaves
// "Fonts/Main". "Fonts/Main" itself gives an empty result, since it lacks the suffix, and so does
// ".de", since nothing would be left. Callers read the empty result as "there is no other font to
// try".
std::string GUIViewBase::PathOfNoLanguage(const std::string& fontPath) const {
    const std::string language =
        Helpers::LocalizationHelper::GetNeutralLanguageCode(GetEngineRoot().GetSetup()->GetLanguage());
    const std::string suffix = "." + language;
    // Without a language the suffix would be a lone point, and a path that happens to end in one
    // would be cut.
    if (language.empty() || !fontPath.ends_with(suffix) || fontPath.size() == suffix.size()) {
        return {};
    }
    return fontPath.substr(0, fontPath.size() - suffix.size());
}

// A lab in a language with fonts of its own that brings none of them is still played: its labels are drawn with the
// font of no language, whose missing characters come from the system's fonts, and the author is warned once a font.
Ptr<Kelvo::GameObject> GUIViewBase::FindFontOfNoLanguage(const std::string& fontPath) const {
    const std::string plain = PathOfNoLanguage(fontPath);
    if (plain.empty()) {
        return nullptr;
    }
    const Ptr<Kelvo::GameObject> asset = GetEngineRoot().FindAsset(plain);
    // The asset is tested first, so a path is recorded as warned of only when a replacement was
    // really found. Without one the result is null, and GetFont throws instead.
    if (asset && Global<FontsWarnedOf>().Paths.Add(fontPath)) {
        DebugHelper::LogWarning(Helpers::Logging::LogCategory::ContentOrArt,
                                Format("The lab has no font '{0}' for its language {1}; '{2}' is drawn instead.",
                                       fontPath, GetEngineRoot().GetSetup()->GetLanguage(), plain));
    }
    return asset;
}

void GUIViewBase::ThrowFontNotFound(const std::string& fontPath) const {
    const Ptr<GUIViewBase> parent = GetParentViewBase();
    throw ElementException(this, "Can't find Font with Id: '{0}' for '{1}' of '{2}'", fontPath, GetViewModel().GetId(),
                           parent ? parent->GetViewModel().GetId() : std::string());
}

void GUIViewBase::Show() {
    if (_isShown) {
        throw ElementException(this,
                               "Trying to Show {0}: '{1}' which has already been shown, you can only show a GUI once",
                               RuntimeType().GetName(), GetViewModel().GetId());
    }
    // Set before the rest, because SetGameObjectVisible does nothing until the flag is true, and
    // OnShow reaches it through UpdateVisibility.
    _isShown = true;
    if (IsKelvoAvailable()) {
        EnsureGameObjectCreated();
    }
    FollowAndApply(ViewModels::GUIBase::ActualPositionProperty, {this, &GUIViewBase::PositionChangedHandler});
    FollowAndApply(ViewModels::GUIBase::RotationProperty, {this, &GUIViewBase::RotationChangedHandler});
    // Neither Hide nor Destroy clears this flag, so a view that is shown again goes straight to
    // OnShow. What has to be renewed at each show belongs there and not in OnLoad.
    if (!_isLoaded) {
        _isLoaded = true;
        OnLoad();
    }
    OnShow();
}

void GUIViewBase::Hide() {
    if (!_isShown) {
        throw ElementException(this, "Trying to hide GUI: '{0}' which was not shown", GetViewModel().GetId());
    }
    // OnHide runs while the followed handlers are still attached and IsShown is still true, so an
    // override can work with the view as it was shown.
    OnHide();
    // The exchange empties the list, so the next Show starts a fresh one. Handlers left attached
    // would be joined by a second set at that Show and then run twice for each change.
    for (const auto& [property, handler] : std::exchange(_followedProperties, {})) {
        GetViewModel().RemoveHandler(*property, handler);
    }
    _isShown = false;
}

// The list keeps the address of the property and not a copy, so the property has to outlive the
// time until Hide.
void GUIViewBase::Follow(const DependencyProperty& property, const Handler& handler) {
    GetViewModel().AddHandler(property, handler);
    _followedProperties.emplace_back(&property, handler);
}

void GUIViewBase::FollowAndApply(const DependencyProperty& property, const Handler& handler) {
    Follow(property, handler);
    // The old and the new value in the arguments are both the present one, so a handler that
    // compares them sees no difference on this first call.
    handler(GetViewModel(), DependencyPropertyChangedEventArgs(property, GetViewModel().GetValueAnyType(property),
                                                               GetViewModel().GetValueAnyType(property)));
}

void GUIViewBase::OnShow() {
    // This runs at every show, since the context may have changed while the view was hidden; a
    // null one takes away the context component of an earlier show.
    UpdateBinding(GetViewModel().GetContext());
    if (IsKelvoAvailable()) {
        UpdateVisibility();
    }
}

// Clearing the object lets EnsureGameObjectCreated make a new one at the next Show, and the
// context component is forgotten because it went with the old object. The shown flag and the
// followed handlers are left to Hide.
void GUIViewBase::Destroy() {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (object) {
        object->Destroy();
    }
    SetGameObject(nullptr);
    _dataContextBinding = nullptr;
}

void GUIViewBase::EnsureGameObjectCreated() {
    // An object that is already there is kept, whether from an earlier show or taken over in
    // ViewModelOnAttachAnchor.
    if (GetGameObject()) {
        return;
    }
    Kelvo::GameObject& parent = FindParentObject();
    Kelvo::GameObject& object = KelvoExtensions::CreateEmptyChild(parent, GetViewModel().GetId());
    object.SetLayer(parent.GetLayer());
    // The holder leads from the scene object back to its view model.
    object.AddComponent<Components::ViewableHolder>().SetViewable(GetViewModel());
    SetGameObject(object);
}

// The object of the parent view comes first, then that of the view of the panel that holds the
// view model, and last the common anchor. A parent view that has no object yet does not end the
// search; it goes on to the panel.
Kelvo::GameObject& GUIViewBase::FindParentObject() const {
    if (const Ptr<ViewableView> parentView = GetParent<ViewableView>()) {
        if (const Ptr<Kelvo::GameObject> object = parentView->GetGameObject()) {
            return *object;
        }
    }
    const Ptr<ViewModels::GUI::GUIPanel> panel = GetViewModel().GetParent<ViewModels::GUI::GUIPanel>();
    const Ptr<GUIViewBase> panelView = panel ? Cast<GUIViewBase>(panel->GetView()) : nullptr;
    // The view must not be taken for its own parent.
    if (panelView && panelView != this && panelView->GetGameObject()) {
        return *panelView->GetGameObject();
    }
    return KelvoExtensions::FindRelative(GuiAnchorPath);
}

// A view model position of (30, 20) on an object whose z is -0.05 becomes (30, -20, -0.05).
void GUIViewBase::UpdatePosition(Model::Vector2 position) {
    const Ptr<Kelvo::Transform> transform = GetGUITransform();
    if (!IsKelvoAvailable() || !transform) {
        return;
    }
    // The depth offset of buttons and panels stays: it decides which of two overlapping widgets is hit.
    transform->SetLocalPosition({position.X, -position.Y, transform->GetLocalPosition().z});
}

void GUIViewBase::PositionChangedHandler() {
    UpdatePosition(GetViewModel().GetActualPosition());
}

// The angle turns the object about the z axis with its sign unchanged, unlike the y of a position.
void GUIViewBase::RotationChangedHandler() {
    if (const Ptr<Kelvo::Transform> transform = GetGUITransform()) {
        transform->SetLocalEulerAngles({0, 0, GetViewModel().GetRotation()});
    }
}

void GUIViewBase::ViewModelOnAttachAnchor() {
    // The view takes over a shared object here instead of making a child of its own.
    SetGameObject(SceneRoots::Current().GuiAnchor.Get());
}

void GUIViewBase::IsVisibleInHierarchyChangedHandler() {
    // A change while the GUI is not shown can be passed over, because OnShow applies the
    // visibility of that moment anyway.
    if (GetViewModel().IsShown() && IsKelvoAvailable()) {
        UpdateVisibility();
    }
}

void GUIViewBase::UpdateVisibility() {
    const bool isVisible = GetViewModel().IsVisibleInHierarchy();
    // The object is switched before the layout is asked for, so that the tables are laid out with
    // the widgets as they now stand.
    SetGameObjectVisible(isVisible);
    if (isVisible) {
        GetEngineRoot().StartCoroutine(RepositionTablesAsync());
    }
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object) {
        return;
    }
    // This is done on hiding as well as on showing, so a button hidden while hovered or pressed
    // does not come back with that look.
    for (const Ptr<Kelvo::UIButtonColor>& button : object->GetComponentsInChildren<Kelvo::UIButtonColor>()) {
        button->SetState(Kelvo::ButtonState::Normal, true);
    }
    for (const Ptr<Kelvo::UIScrollView>& scrollView : object->GetComponentsInChildren<Kelvo::UIScrollView>()) {
        scrollView->SetEnabled(isVisible);
    }
    ApplyVisibilityToMarkdownBinding(isVisible);
    ApplyVisibilityToTweens(object->GetTransform(), isVisible);
}

void GUIViewBase::ApplyVisibilityToMarkdownBinding(bool isVisible) const {
    // The object is used without a check, so this may be called only when there is one;
    // UpdateVisibility has returned by then if there is none.
    const Ptr<Helpers::Ploma::MarkdownBinding> binding =
        GetGameObject()->GetComponent<Helpers::Ploma::MarkdownBinding>();
    if (!binding) {
        return;
    }
    binding->IsVisible = isVisible;
    if (isVisible) {
        binding->CheckResetScroll();
    }
}

void GUIViewBase::SetGameObjectVisible(bool isVisible) {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    // UpdateVisibility is public and can be called before Show or after Hide; the object's
    // visibility is then left as it is.
    if (_isShown && object) {
        Helpers::Ploma::WexaUtils::SetVisible(*object, isVisible);
    }
}

void GUIViewBase::RepositionTables() const {
    ForEachTableAround([](Kelvo::UITable& table) { table.Reposition(); });
}

void GUIViewBase::ForEachTableAround(const std::function<void(Kelvo::UITable&)>& action) const {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (!object) {
        return;
    }
    const std::vector<Ptr<Kelvo::UITable>> below = object->GetComponentsInChildren<Kelvo::UITable>();
    // The list names an outer table before those inside it, so it is walked backwards: for A
    // holding B holding C, the order is C, B, A. An outer table needs the final size of the inner
    // ones to place its rows.
    for (auto table = below.rbegin(); table != below.rend(); ++table) {
        action(**table);
    }
    for (const Ptr<Kelvo::UITable>& table : object->GetComponentsInParent<Kelvo::UITable>(true)) {
        action(*table);
    }
}

Routine GUIViewBase::RepositionTablesAsync() {
    // The object may be gone by the time the frame ends; ForEachTableAround then finds none and
    // does nothing.
    co_yield WaitForEndOfFrame{};
    // The rows of a table that all became visible in one frame share one layout, late in the frame.
    ForEachTableAround([](Kelvo::UITable& table) { table.RequestReposition(); });
}

// The first context adds a component, later ones reuse it, and null destroys it. A context that
// arrives while there is no object is not remembered here; OnShow reads it from the view model
// again.
void GUIViewBase::UpdateBinding(Ptr<DependencyObject> context) {
    const Ptr<Kelvo::GameObject> object = GetGameObject();
    if (context) {
        if (!object) {
            return;
        }
        if (!_dataContextBinding) {
            _dataContextBinding = object->AddComponent<Helpers::Ploma::WexaRootContext>();
        }
        _dataContextBinding->SetContext(context);
    } else if (_dataContextBinding) {
        _dataContextBinding->Destroy();
        _dataContextBinding = nullptr;
    }
}

} // namespace Zemra::Zarar::Views::GUI
