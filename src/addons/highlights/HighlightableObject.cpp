/*
 * Lights an object and the parts below it by writing shader values from a routine that runs frame
 * by frame. The constant and the flashing request are separate flags: switching one on sets the
 * flag and spreads it to the parts in one walk, and a highlight goes out only once both are clear.
 * The virtual `IsPulsing` decides how long the routine lives and the virtual `Pulse` what it
 * writes: a width in the base class, a strength or an opacity in the bright one.
 */
#include "addons/highlights/HighlightableObject.h"

#include "kit/text/Text.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/effects/LiquidRenderer.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/Time.h"

#include <cmath>

namespace {

const Kelvo::ShaderProperty PushProperty{"_Push"};
const Kelvo::ShaderProperty HiColorProperty{"_HiColor"};
const Kelvo::ShaderProperty HighlightProperty{"_Highlight"};

// Quadratic ease in and out, with the two halves meeting at `value` 0.5. From 0 to 1, a `value` of
// 0.25 gives 0.125 and 0.75 gives 0.875.
float HighlightEase(float start, float end, float value) {
    const float v = 2 * value;
    if (v < 1) {
        return start + (end - start) / 2 * v * v;
    }
    return start - (end - start) / 2 * ((v - 1) * (v - 3) - 1);
}

/// From 0 to 1 and back, once every two units of `time`.
float HighlightTriangle(float time) {
    // The cycle begins at its peak: time 0 gives 1, time 0.5 gives 0.5, time 1 gives 0 and time 2
    // gives 1 again.
    return std::abs(std::fmod(time, 2.0f) - 1);
}

/// Whether a material is the builder's see-through one: its name holds that name, or is that name in lower case. A
/// name of ASCII characters alone lowers character by character, so it is compared without lowering it; this is asked
/// in every frame of a pulse.
bool IsSeeThroughMaterialName(std::string_view name, std::string_view seeThrough) {
    if (name.find(seeThrough) != std::string_view::npos) {
        return true;
    }
    const auto isAscii = [](char character) { return static_cast<unsigned char>(character) < 0x80; };
    if (!std::ranges::all_of(name, isAscii)) {
        return Kit::Text::ToLower(name) == Kit::Text::ToLower(seeThrough);
    }
    const auto lower = [](char character) {
        return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
    };
    // Case is ignored only for the whole name: "buildertransparentmaterial" matches, while
    // "buildertransparentmaterial 2" does not.
    return std::ranges::equal(name, seeThrough, {}, lower, lower);
}

// Climbs from 0 to `length` and back down, for times from 0 on. With a length of 0.5, both 0.3 and
// 0.7 give 0.3.
float HighlightPingPong(float time, float length) {
    const float cycle = std::fmod(time, 2 * length);
    return cycle < length ? cycle : 2 * length - cycle;
}

} // namespace

BaseHighlightableObject& BaseHighlightableObject::AddMissingComponent(Kelvo::GameObject& object,
                                                                      const Type& highlightClass) {
    if (const auto existing = object.GetComponent(highlightClass)) {
        return CastOrThrow<BaseHighlightableObject>(*existing);
    }
    return CastOrThrow<BaseHighlightableObject>(object.AddComponent(highlightClass));
}

void GeoHighlightableObject::Describe(TypeBuilder<GeoHighlightableObject>& type) {
    type.Field("Color", &GeoHighlightableObject::Color);
}

GeoHighlightableObject& GeoHighlightableObject::AddMissingComponent(Kelvo::GameObject& object) {
    return object.GetOrAddComponent<GeoHighlightableObject>();
}

BrightHighlightableObject& BrightHighlightableObject::AddMissingComponent(Kelvo::GameObject& object) {
    return object.GetOrAddComponent<BrightHighlightableObject>();
}

Ptr<Kelvo::Renderer> GeoHighlightableObject::GetCurrentRenderer() const {
    // An empty result is not remembered as final: the search is repeated on the next call, so a
    // renderer added later is still found.
    if (!_currentRenderer) {
        const_cast<GeoHighlightableObject*>(this)->_currentRenderer = GetComponent<Kelvo::Renderer>();
    }
    return _currentRenderer;
}

// Spreading

bool GeoHighlightableObject::TakesHighlight(const Kelvo::GameObject& part) {
    return Kit::Text::ToLower(part.GetName()).find("shadow") == std::string::npos &&
           !part.GetComponent<Kelvo::LiquidRenderer>();
}

std::vector<Ptr<Kelvo::Renderer>> GeoHighlightableObject::FindRenderers(bool traverseChildren) const {
    return traverseChildren ? GetComponentsInChildren<Kelvo::Renderer>(false) : GetComponents<Kelvo::Renderer>();
}

void GeoHighlightableObject::SwitchOn(Request request, Kelvo::Color color, bool traverseChildren) {
    // Set before anything lights, because `StartPulsing` asks for the flag through `IsPulsing`.
    this->*request = true;
    const Ptr<Kelvo::Renderer> own = GetCurrentRenderer();
    for (const auto renderer : FindRenderers(traverseChildren)) {
        if (renderer == own) {
            TurnHighlightingOn(color);
            continue;
        }
        Kelvo::GameObject& part = renderer->GetGameObject();
        // A second renderer on this same object must be skipped: its highlight component is this
        // one, and `ConstantOn` would call itself without end.
        if (&part == &GetGameObject() || !TakesHighlight(part)) {
            continue;
        }
        // Taking the runtime class gives the parts the same kind of highlight as this object, so a
        // bright one spreads as bright.
        auto& child =
            CastOrThrow<GeoHighlightableObject>(BaseHighlightableObject::AddMissingComponent(part, RuntimeType()));
        if (request == &GeoHighlightableObject::_isFlashing) {
            child.FlashingOn(color, false);
        } else {
            // Without traversal, since this walk already visits the deeper parts itself.
            child.ConstantOn(color, false);
        }
    }
}

void GeoHighlightableObject::SwitchOff(Request request) {
    // Cleared first, because `TurnHighlightingOff` does nothing while either request stands.
    this->*request = false;
    const Ptr<Kelvo::Renderer> own = GetCurrentRenderer();
    for (const auto renderer : FindRenderers(true)) {
        if (renderer == own) {
            TurnHighlightingOff();
            continue;
        }
        Kelvo::GameObject& part = renderer->GetGameObject();
        if (&part == &GetGameObject() || !TakesHighlight(part)) {
            continue;
        }
        auto& child =
            CastOrThrow<GeoHighlightableObject>(BaseHighlightableObject::AddMissingComponent(part, RuntimeType()));
        // Only this request is cleared, so a part that still holds the other one stays lit.
        child.*request = false;
        if (renderer == child.GetCurrentRenderer()) {
            child.TurnHighlightingOff();
        }
    }
    // A part without a renderer of its own may hold a request too, as a vessel that its place lit while the place
    // flashed: it goes out with the rest, or the vessel, asked to flash later, would find itself flashing already.
    for (const Ptr<GeoHighlightableObject> part : GetComponentsInChildren<GeoHighlightableObject>(false)) {
        if (part != this && (*part).*request && !part->GetCurrentRenderer()) {
            (*part).*request = false;
            part->TurnHighlightingOff();
        }
    }
}

void GeoHighlightableObject::ConstantOn(Kelvo::Color color, bool traverseChildren) {
    SwitchOn(&GeoHighlightableObject::_isConstant, color, traverseChildren);
}

void GeoHighlightableObject::ConstantOff() {
    SwitchOff(&GeoHighlightableObject::_isConstant);
}

void GeoHighlightableObject::FlashingOn(Kelvo::Color color, bool traverseChildren) {
    if (_isFlashing) {
        return;
    }
    SwitchOn(&GeoHighlightableObject::_isFlashing, color, traverseChildren);
    // Needed when a constant highlight is already on: `TurnHighlightingOn` then returns early, and
    // in this class a constant highlight alone runs no pulse.
    StartPulsing();
}

void GeoHighlightableObject::FlashingOff() {
    SwitchOff(&GeoHighlightableObject::_isFlashing);
}

// With both requests set, the first call leaves the highlight on and the second ends it, so
// listeners hear of one change.
void GeoHighlightableObject::Off() {
    FlashingOff();
    ConstantOff();
}

void GeoHighlightableObject::TurnHighlightingOn(Kelvo::Color color) {
    // An object that is already lit keeps its colour, and listeners are not told again.
    if (_isHighlighted) {
        return;
    }
    Color = color;
    // Set before `StartPulsing`, because the bright class pulses for as long as it is highlighted.
    _isHighlighted = true;
    if (const auto renderer = GetCurrentRenderer()) {
        ShowHighlight(*renderer);
    }
    StartPulsing();
    OnHighlightChange(true);
}

void GeoHighlightableObject::TurnHighlightingOff() {
    if (!_isHighlighted || _isConstant || _isFlashing) {
        return;
    }
    _isHighlighted = false;
    if (const auto renderer = GetCurrentRenderer()) {
        ClearHighlight(*renderer);
    }
    OnHighlightChange(false);
}

// Pulsing

void GeoHighlightableObject::StartPulsing() {
    // Switching the object off stops its routines: a pulse stopped that way starts anew when the object is back.
    if (IsPulsing() && _pulse.IsFinished() && GetGameObject().IsActiveInHierarchy() && GetCurrentRenderer()) {
        _pulse = StartRoutine(DoFlashing());
    }
}

Routine GeoHighlightableObject::DoFlashing() {
    // Held weakly, since the renderer may be destroyed between two frames; the loop then ends.
    const Weak<Kelvo::Renderer> renderer = GetCurrentRenderer();
    while (renderer && IsPulsing()) {
        Pulse(*renderer);
        co_yield NextFrame;
    }
    // Back to the empty state from before the first pulse, in which `StartPulsing` accepts a new
    // one.
    _pulse = {};
}

void GeoHighlightableObject::Pulse(Kelvo::Renderer& renderer) {
    // A constant request holds the width steady even while flashing. Otherwise the width swings
    // between 0 and 0.008 once a second: at 0.25 s the triangle and its ease both give 0.5, so the
    // width is 0.004.
    const float width = _isConstant
                            ? HIGHLIGHT_WIDTH
                            : FLASHING_WIDTH * HighlightEase(0, 1, HighlightTriangle(2 * Kelvo::Time::GetTime()));
    renderer.GetPropertyBlock().SetFloat(PushProperty, width);
}

// Brightness

bool BrightHighlightableObject::IsTransparent() const {
    const auto renderer = GetCurrentRenderer();
    if (!renderer) {
        return false;
    }
    for (const auto& material : renderer->GetSharedMaterials()) {
        // One matching material is enough for the whole renderer to count as see-through; empty
        // slots are passed over.
        if (material && IsSeeThroughMaterialName(material->GetName(), TransparentMaterialName)) {
            return true;
        }
    }
    return false;
}

void BrightHighlightableObject::ShowHighlight(Kelvo::Renderer& renderer) {
    if (IsTransparent()) {
        renderer.GetMaterial().SetColor(Color.WithAlpha(TransparentMaterialDefaultAlpha));
    } else {
        // Only the colour is set here; its strength comes from `Pulse`, frame by frame.
        renderer.GetPropertyBlock().SetColor(HiColorProperty, Color);
    }
}

void BrightHighlightableObject::ClearHighlight(Kelvo::Renderer& renderer) {
    if (IsTransparent()) {
        Kelvo::Material& material = renderer.GetMaterial();
        // The pulse may have stopped at any opacity from 0.5 to 1, so the resting value is put
        // back.
        material.SetColor(material.GetColor().WithAlpha(TransparentMaterialDefaultAlpha));
    } else {
        renderer.GetPropertyBlock().SetFloat(HighlightProperty, 0);
    }
}

void BrightHighlightableObject::Pulse(Kelvo::Renderer& renderer) {
    const float time = Kelvo::Time::GetTime();
    if (IsTransparent()) {
        Kelvo::Material& material = renderer.GetMaterial();
        // Opacity runs from 0.5 to 1 and back in four seconds: 0.75 at 1 s, 1 at 2 s and 0.75 at 3
        // s.
        material.SetColor(material.GetColor().WithAlpha(HighlightPingPong(time * 0.25f, 0.5f) + 0.5f));
    } else if (IsConstant()) {
        // The constant request wins over flashing. Its strength stays between 0.125 and 0.25, so
        // it never goes dark, and a cycle takes 2 / 0.75, about 2.7 seconds.
        renderer.GetPropertyBlock().SetFloat(HighlightProperty,
                                             0.125f + 0.125f * HighlightEase(0, 1, HighlightTriangle(time * 0.75f)));
    } else {
        // Flashing falls to 0 and rises to 0.2 once a second.
        renderer.GetPropertyBlock().SetFloat(HighlightProperty,
                                             FlashingStrength * HighlightEase(0, 1, HighlightTriangle(time * 2)));
    }
}
