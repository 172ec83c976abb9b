#pragma once

#include "platform/math/Color.h"
#include "views/gui/bindings/properties/VisibilityBinding.h"

namespace Kelvo {
class Material;
class Renderer;
} // namespace Kelvo

namespace Zemra::Zarar::Builder::Components {

/// Takes the place of an element's play-mode visibility binding while the simulation is edited. A hidden element
/// is switched off as in play; while the global switch for hidden elements is on, it stays drawn with
/// half-transparent copies of its materials and stays clickable, so that the author can still select it.
class BuilderElementVisibilityBinding : public Zarar::Helpers::Ploma::VisibilityBinding {
    PLAIN_OBJECT(BuilderElementVisibilityBinding, Zarar::Helpers::Ploma::VisibilityBinding)

public:
    static constexpr std::string_view TransparentShader = "Oculus/Unlit Transparent Color";
    static constexpr std::string_view TransparentMaterialName = "BuilderTransparentMaterial";

    static bool IsHiddenVisibilityEnabledGlobal();
    /// Re-applies every started binding with its own last value, unless the switch stands so already.
    static void SetIsHiddenVisibilityEnabledGlobal(bool value);

    Kelvo::Color TransparentColor{1, 1, 1, 0.5f};

    /// The last bound value: whether the view model is visible in the hierarchy.
    bool IsEnabled() const { return _isEnabled; }
    /// Hidden, but drawn see-through because the global switch is on.
    bool IsInTransparentState() const;

    void ApplyNewValue(bool newValue) override;
    /// Leaves the list of bindings that the global switch re-applies, and unbinds.
    void Destroy();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void UpdateRecursively(Kelvo::Transform& target, bool isEnabled);
    bool IsForTransparentDisable(const Kelvo::GameObject& updated) const;
    void RememberMaterials(Kelvo::Renderer& renderer);
    void SetMaterials(Kelvo::Renderer& renderer, bool isEnabled);
    void Unregister();

    OrderedMap<const Kelvo::Renderer*, std::vector<Ref<Kelvo::Material>>> _defaultMaterials;
    bool _isEnabled = false;
};

} // namespace Zemra::Zarar::Builder::Components
