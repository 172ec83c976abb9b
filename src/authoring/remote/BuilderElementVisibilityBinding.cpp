/*
 * Applies a visibility value to an element's renderers, particle systems and panels, with a
 * see-through variant for hidden elements. ApplyNewValue stores the value and walks the hierarchy
 * with UpdateRecursively, which decides for each renderer whether it is switched off or drawn with
 * copies of its materials. RememberMaterials must have recorded the originals before SetMaterials
 * can swap them, and the binding keeps that record for the way back. Started bindings register in
 * a process-wide state, so that flipping the global switch can run ApplyNewValue on them again.
 */
#include "authoring/remote/BuilderElementVisibilityBinding.h"

#include "authoring/remote/ViewableInput.h"
#include "kit/text/Text.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/effects/ParticleSystem.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"
#include "viewmodels/scene/surfaces/Surface.h"

namespace Zemra::Zarar::Builder::Components {

using Helpers::Ploma::ElementVisibilityBinding;

namespace {

/// The switch for hidden elements and every started binding, for the whole process.
struct HiddenVisibilityState {
    bool IsEnabledGlobal = false;
    std::vector<Weak<BuilderElementVisibilityBinding>> Bindings;
};

HiddenVisibilityState& State() {
    return Global<HiddenVisibilityState>();
}

/// Switched off as in play: hands, shadows, the tablet's meshes, tooltip screens.
constexpr std::array NormalDisableElements = {"Shadow",       "LeftHand", "RightHand", "AcidGloves",   "HandBase",
                                              "LiquidGloves", "Kivtab1",  "PadMesh",   "TooltipScreen"};
/// Left alone with everything below them.
constexpr std::array SkippableElements = {"Highlight", "Highlight(Clone)", "TooltipScreen"};

// Looks only at the object's own name and that of its direct parent, ignoring case. With
// "LeftHand" listed, a "Mesh" right below "lefthand" matches, but an object one level further down
// does not match through that name.
template <size_t N>
bool NameOrParentIn(const Kelvo::GameObject& object, const std::array<const char*, N>& names) {
    const auto listed = [&](const std::string& name) {
        const std::string lower = Kit::Text::ToLower(name);
        return std::ranges::any_of(names, [&](const char* entry) { return Kit::Text::ToLower(entry) == lower; });
    };
    const Ptr<Kelvo::Transform> parent = object.GetTransform().GetParent();
    return listed(object.GetName()) || (parent && listed(parent->GetGameObject().GetName()));
}

// Text before or after the name is accepted, as in "BuilderTransparentMaterial 2"; a difference in
// case is accepted only when the rest is equal.
bool IsTransparentMaterial(const Kelvo::Material& material) {
    const std::string& name = material.GetName();
    return name.find(BuilderElementVisibilityBinding::TransparentMaterialName) != std::string::npos ||
           Kit::Text::ToLower(name) == Kit::Text::ToLower(BuilderElementVisibilityBinding::TransparentMaterialName);
}

} // namespace

bool BuilderElementVisibilityBinding::IsHiddenVisibilityEnabledGlobal() {
    return State().IsEnabledGlobal;
}

void BuilderElementVisibilityBinding::SetIsHiddenVisibilityEnabledGlobal(bool value) {
    HiddenVisibilityState& state = State();
    if (state.IsEnabledGlobal == value) {
        return;
    }
    state.IsEnabledGlobal = value;
    // The loop works on a copy, because applying a value destroys components and may change the
    // list meanwhile. Entries whose binding is gone yield null and are skipped.
    const std::vector<Weak<BuilderElementVisibilityBinding>> bindings = state.Bindings;
    for (const Weak<BuilderElementVisibilityBinding>& binding : bindings) {
        if (const Ptr<BuilderElementVisibilityBinding> live = binding.Get()) {
            live->ApplyNewValue(live->IsEnabled());
        }
    }
}

bool BuilderElementVisibilityBinding::IsInTransparentState() const {
    return IsHiddenVisibilityEnabledGlobal() && !_isEnabled && IsForTransparentDisable(GetGameObject());
}

void BuilderElementVisibilityBinding::OnStart() {
    std::vector<Weak<BuilderElementVisibilityBinding>>& bindings = State().Bindings;
    if (std::ranges::find(bindings, Weak<BuilderElementVisibilityBinding>(this)) == bindings.end()) {
        bindings.emplace_back(this);
    }
    Super::OnStart();
}

// Removing a binding that is not listed does nothing, so Destroy and OnDestroy may both come here,
// in either order.
void BuilderElementVisibilityBinding::Unregister() {
    std::erase(State().Bindings, Weak<BuilderElementVisibilityBinding>(this));
}

void BuilderElementVisibilityBinding::Destroy() {
    Unregister();
    Unbind();
}

void BuilderElementVisibilityBinding::OnDestroy() {
    Unregister();
    Super::OnDestroy();
}

void BuilderElementVisibilityBinding::ApplyNewValue(bool newValue) {
    // Stored before the rest, because IsInTransparentState reads it below.
    _isEnabled = newValue;
    // The play-mode binding is removed first, so that only one of the two drives the element.
    if (const auto playBinding = GetComponent<ElementVisibilityBinding>()) {
        playBinding->DestroyImmediate();
    }
    UpdateRecursively(GetTransform(), newValue);
    if (const auto input = GetComponent<ViewableInput>()) {
        input->SetIsClickable(ViewableInput::VoteSourceBuilderElementVisibilityBinding,
                              _isEnabled || IsInTransparentState());
    }
}

void BuilderElementVisibilityBinding::UpdateRecursively(Kelvo::Transform& target, bool isEnabled) {
    Kelvo::GameObject& object = target.GetGameObject();
    if (NameOrParentIn(object, SkippableElements)) {
        return;
    }
    if (const Ptr<Kelvo::Renderer> renderer = object.GetComponent<Kelvo::Renderer>()) {
        if (IsHiddenVisibilityEnabledGlobal() && IsForTransparentDisable(object)) {
            // With the switch on, the renderer is drawn for both values: with its own materials
            // for true, with see-through copies for false. The originals are recorded first, since
            // SetMaterials does nothing without them.
            renderer->SetEnabled(true);
            RememberMaterials(*renderer);
            SetMaterials(*renderer, isEnabled);
        } else {
            // See-through copies never outlive the switch: shown again later, the element has its own look.
            SetMaterials(*renderer, true);
            renderer->SetEnabled(isEnabled);
        }
    }
    // Particles and panels get no see-through form; they follow the value even while the switch is
    // on.
    if (const Ptr<Kelvo::ParticleSystem> particles = object.GetComponent<Kelvo::ParticleSystem>()) {
        particles->IsEmissionEnabled = isEnabled;
    }
    if (const Ptr<Kelvo::UIPanel> panel = object.GetComponent<Kelvo::UIPanel>()) {
        panel->SetEnabled(isEnabled);
    }
    // A child with a visibility binding of its own is left to that binding; going into it would
    // overwrite its value with this one's.
    for (const Ptr<Kelvo::Transform>& child : target.GetChildren()) {
        if (!child->GetComponent<BuilderElementVisibilityBinding>() &&
            !child->GetComponent<ElementVisibilityBinding>() && !child->GetComponent<Kelvo::UIRoot>()) {
            UpdateRecursively(*child, isEnabled);
        }
    }
}

// Hidden surfaces stay invisible: an author selects what lies on them, not the surface.
bool BuilderElementVisibilityBinding::IsForTransparentDisable(const Kelvo::GameObject& updated) const {
    // The collider is looked for on the binding's own object, not on the updated one, so without
    // it the renderers below are switched off as in play too.
    if (!GetComponent<Kelvo::Collider>() || NameOrParentIn(updated, NormalDisableElements)) {
        return false;
    }
    const auto input = GetComponent<ViewableInput>();
    return !(input && Is<ViewModels::Surface>(input->GetViewable()));
}

void BuilderElementVisibilityBinding::RememberMaterials(Kelvo::Renderer& renderer) {
    const std::vector<Ref<Kelvo::Material>>& materials = renderer.GetSharedMaterials();
    // Recorded once per renderer and not replaced later. If the first material is already a
    // see-through copy, nothing is recorded, as the copy would be taken for the element's own
    // look.
    if (_defaultMaterials.Find(&renderer) || materials.empty() || !materials.front() ||
        IsTransparentMaterial(*materials.front())) {
        return;
    }
    _defaultMaterials[&renderer] = materials;
}

void BuilderElementVisibilityBinding::SetMaterials(Kelvo::Renderer& renderer, bool isEnabled) {
    const std::vector<Ref<Kelvo::Material>>* remembered = _defaultMaterials.Find(&renderer);
    if (!remembered) {
        return;
    }
    std::vector<Ref<Kelvo::Material>> materials = renderer.GetSharedMaterials();
    // The number of slots may have changed since: with 3 now and 2 remembered, the third is left
    // as it is.
    const size_t slots = std::min(materials.size(), remembered->size());
    // Whether the renderer stands so already is decided before any slot changes.
    for (size_t slot = 0; slot < slots; ++slot) {
        const Ref<Kelvo::Material>& current = materials[slot];
        const bool isTransparent = current && current->GetName() == TransparentMaterialName;
        // For true, a slot stands right when it holds the remembered material itself; for false,
        // when its name is exactly the see-through one. Without this test, hiding twice would make
        // new copies.
        if (isEnabled ? current == (*remembered)[slot] : isTransparent) {
            return;
        }
    }
    for (size_t slot = 0; slot < slots; ++slot) {
        const Ref<Kelvo::Material> taken = materials[slot];
        if (isEnabled) {
            materials[slot] = (*remembered)[slot];
        } else {
            // Changes a copy of the remembered material, since other renderers may share the
            // original.
            const Ref<Kelvo::Material> transparent = (*remembered)[slot]->Copy();
            transparent->SetShader(Kelvo::Shader::Get(TransparentShader));
            transparent->SetName(std::string(TransparentMaterialName));
            transparent->SetColor("_Color", TransparentColor);
            transparent->SetRenderQueue(3000);
            // Drawn in its place, behind whatever stands in front of it, and never hiding what lies behind it.
            transparent->SetState({.Blend = Kelvo::BlendMode::Alpha, .WritesDepth = false});
            materials[slot] = transparent;
        }
        // Destroys only a see-through copy that has just lost its slot; the remembered originals
        // are still needed.
        if (taken && IsTransparentMaterial(*taken)) {
            taken->DestroyImmediate();
        }
    }
    renderer.SetSharedMaterials(std::move(materials));
}

} // namespace Zemra::Zarar::Builder::Components
