#pragma once

#include "core/bindings/BindingHelper.h"
#include "model/values/Vector2.h"
#include "platform/scene/GameObject.h"
#include "views/gui/Forward.h"
#include "views/scene/base/ViewableView.h"

namespace Zemra::Zarar::Views::GUI {

/// The base of the GUI views. At its first show it makes one object under that of its parent view, and then keeps
/// its place, its data context and the visibility of its widgets in step with the view model. A view can be
/// shown any number of times, so an `OnShow` reuses what the last one built.
class GUIViewBase : public ViewableView {
    PLAIN_OBJECT(GUIViewBase, ViewableView)

public:
    /// Gives the object a boolean binding with the path and the "Invert" converter of a binding string.
    template <class T>
    static T& UpdateWexaBooleanBinding(Kelvo::GameObject& guiObject,
                                       const Core::MarkupExtensions::RawParameters& bindingParameters,
                                       IEngine& engineRoot) {
        T& binding = guiObject.GetOrAddComponent<T>();
        binding.SetEngineRoot(engineRoot);
        binding.Invert = bindingParameters.GetOr("Converter") == "Invert";
        binding.Path = bindingParameters.GetOr("Path");
        return binding;
    }

    void Init(ViewModels::GUIBase& viewModel, Ptr<IView> parent);

    ViewModels::GUIBase& GetViewModel() const;
    IEngine& GetEngineRoot() const { return GetEngine(); }
    Ptr<GUIViewBase> GetParentViewBase() const { return GetParent<GUIViewBase>(); }
    bool IsShown() const { return _isShown; }
    /// Null while there is no object.
    Ptr<Kelvo::Transform> GetGUITransform() const;
    int GetLayer() const { return GetGameObject()->GetLayer(); }
    Model::Vector2 GetPosition() const;

    /// That of the view model's atlas path.
    Ptr<Kelvo::UIAtlas> GetUIAtlas();
    /// The empty path stands for the parent's atlas. The first atlas that is found answers for every later path.
    virtual Ptr<Kelvo::UIAtlas> GetUIAtlas(const std::string& atlasPath);
    Kelvo::UIAtlas& FindAtlas(const std::string& atlasPath) const;
    /// Throws when there is no such asset, and gives null for one that is no font.
    Ptr<Kelvo::Font> GetFont(const std::string& fontPath) const;

    void Show() override;
    void Hide() override;
    virtual void Destroy();

    void EnsureGameObjectCreated();
    void UpdateVisibility();
    /// Lays out the tables below the object, innermost first, and then those above it.
    void RepositionTables() const;

protected:
    /// Once, before the first `OnShow`.
    virtual void OnLoad() {}
    virtual void OnShow();
    virtual void OnHide() {}

    /// Positions grow downwards, and the widgets' y upwards.
    virtual void UpdatePosition(Model::Vector2 position);
    virtual void UpdateBinding(Ptr<DependencyObject> context);
    virtual void SetGameObjectVisible(bool isVisible);

    /// Adds a handler to a property of the view model until the view is hidden.
    void Follow(const DependencyProperty& property, const Handler& handler);
    /// The same, and calls the handler with the present value.
    void FollowAndApply(const DependencyProperty& property, const Handler& handler);

    /// The asset of the font, or of the font of no language where the lab lacks that of its language; null when it
    /// has neither.
    Ptr<Kelvo::GameObject> FindFontAsset(const std::string& fontPath) const;
    /// The font of no language for that of the lab's language, which the lab lacks; null when it has neither.
    Ptr<Kelvo::GameObject> FindFontOfNoLanguage(const std::string& fontPath) const;
    void LeanOnTheFontOfNoLanguage(const std::string& fontPath, Kelvo::GameObject& asset) const;
    /// The font's path without the lab's language after its point; empty where it names no font of that language.
    std::string PathOfNoLanguage(const std::string& fontPath) const;
    [[noreturn]] void ThrowFontNotFound(const std::string& fontPath) const;

private:
    Kelvo::GameObject& FindParentObject() const;
    void ViewModelOnAttachAnchor();
    void PositionChangedHandler();
    void RotationChangedHandler();
    void IsVisibleInHierarchyChangedHandler();
    void ApplyVisibilityToMarkdownBinding(bool isVisible) const;
    Routine RepositionTablesAsync();
    void ForEachTableAround(const std::function<void(Kelvo::UITable&)>& action) const;

    std::vector<std::pair<const DependencyProperty*, Handler>> _followedProperties;
    Weak<Helpers::Ploma::WexaRootContext> _dataContextBinding;
    Ref<Kelvo::UIAtlas> _uiAtlas;
    bool _isLoaded = false;
    bool _isShown = false;
};

} // namespace Zemra::Zarar::Views::GUI
