/*
 * Switches what an element's tree draws by walking its transforms and enabling or disabling
 * components, while the objects themselves stay active. The starting object is switched even
 * though it carries a visibility binding, since the test for one is made on children.
 */
#include "views/gui/bindings/properties/VisibilityBinding.h"

#include "platform/render/effects/ParticleSystem.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"

namespace Zemra::Zarar::Helpers::Ploma {

void ElementVisibilityBinding::UpdateComponentsRecursively(const Kelvo::Transform& target, bool isEnabled) {
    const Kelvo::GameObject& object = target.GetGameObject();
    if (const Ptr<Kelvo::Renderer> renderer = object.GetComponent<Kelvo::Renderer>()) {
        renderer->SetEnabled(isEnabled);
    }
    if (const Ptr<Kelvo::ParticleSystem> particles = object.GetComponent<Kelvo::ParticleSystem>()) {
        particles->IsEmissionEnabled = isEnabled;
    }
    // Panels that do not clip keep their state; what they hold is switched by its own components.
    if (const Ptr<Kelvo::UIPanel> panel = object.GetComponent<Kelvo::UIPanel>();
        panel && panel->Clipping != Kelvo::PanelClipping::None) {
        panel->SetEnabled(isEnabled);
    }
    for (const Ptr<Kelvo::Transform>& child : target.GetChildren()) {
        // A tree with a visibility of its own, or a widget root, is left to whoever switches it.
        if (!child->GetComponent<VisibilityBinding>() && !child->GetComponent<Kelvo::UIRoot>()) {
            UpdateComponentsRecursively(*child, isEnabled);
        }
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma
