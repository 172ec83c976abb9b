/*
 * Applies bound values to scene objects: a number becomes an offset along x, a colour a tint over
 * a tree of renderers, and a boolean the state of an object's sound components. A value that does
 * not convert to a number or a colour leaves the object as it was. The tint walks down the tree,
 * and for each renderer also looks upward for highlights and outlines that affect it.
 */
#include "views/gui/bindings/properties/ObjectBindings.h"

#include "addons/highlights/HighlightableObject.h"
#include "foundation/scene/RenderingExtensions.h"
#include "kit/text/Number.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/effects/OutlineHighlighter.h"
#include "platform/widgets/controls/UIPlaySound.h"
#include "views/common/JvdModelExtensions.h"

namespace Zemra::Zarar::Helpers::Ploma {

void WexaValueToPositionBinding::OnStart() {
    // Stored before the base class starts, so that a value applied from then on has its origin.
    _initialPosition = GetTransform().GetLocalPosition();
    WexaTextBinding::OnStart();
}

void WexaValueToPositionBinding::ApplyNewValue(const std::string& newValue) {
    if (const std::optional<float> value = Kit::Number::TryParseFloat(newValue)) {
        // Offsets do not add up: from a start at x = 2, the values 3 and then 5 give x = 5 and
        // then x = 7.
        GetTransform().SetLocalPosition(_initialPosition + Kelvo::Vector3{*value, 0, 0});
    }
}

void WexaTintColorBinding::OnChange() {
    if (const std::optional<Model::Color> color = GetBoundValue().TryAs<Model::Color>()) {
        UpdateRecursively(GetTransform(), Extensions::JvdModelExtensions::ToKelvoColor(*color));
    }
}

void WexaTintColorBinding::UpdateRecursively(const Kelvo::Transform& target, Kelvo::Color color) {
    if (target.GetComponent<Kelvo::Renderer>()) {
        SetMaterialColor(target.GetGameObject(), "_Color", color);
    }
    for (const Ptr<Kelvo::Transform>& child : target.GetChildren()) {
        // The check is on children, not on the starting object, which carries a tint binding
        // itself. A child with its own binding is skipped together with everything below it.
        if (!child->GetComponent<WexaTintColorBinding>()) {
            UpdateRecursively(*child, color);
        }
    }
}

void WexaTintColorBinding::SetMaterialColor(Kelvo::GameObject& value, std::string_view propertyName,
                                            Kelvo::Color color) {
    // A highlight would paint over the tint, and an outline keeps a copy of the materials it was made from.
    const Ptr<const Type> shellHighlight = Type::Find("GeoHighlightableObject");
    for (const Ptr<BaseHighlightableObject>& highlight : value.GetComponentsInParent<BaseHighlightableObject>(true)) {
        if (shellHighlight && highlight->RuntimeType().IsA(*shellHighlight)) {
            highlight->ConstantOff();
            highlight->FlashingOff();
        }
    }
    if (const Ptr<Kelvo::Renderer> renderer = value.GetComponent<Kelvo::Renderer>()) {
        Extensions::KelvoExtensions::SetPropertyBlock(*renderer, Kelvo::ShaderProperty(propertyName), color);
    }
    // The outlines are renewed after the colour is set; the other way round they would copy the
    // materials before the tint.
    for (const Ptr<Kelvo::OutlineHighlighter>& outline : value.GetComponentsInParent<Kelvo::OutlineHighlighter>(true)) {
        outline->ReinitMaterials();
    }
}

void AudioEnableBinding::ApplyNewValue(bool newValue) {
    // Only components on this very object are switched; sounds on its children keep their state.
    for (const Ref<Kelvo::Component>& component : GetGameObject().GetAllComponents()) {
        if (Is<Kelvo::AudioSource>(*component) || Is<Kelvo::UIPlaySound>(*component)) {
            component->SetEnabled(newValue);
        }
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma
