/*
 * Turns up to two optional colours into an outline width and colour, which OnLateUpdate writes to
 * the property blocks of the renderers found by the last search. The setters only store state, so
 * a change shows at the next late update. Show remembers whether the outline was on and writes the
 * zero width once when it goes off.
 */
#include "platform/render/effects/OutlineHighlighter.h"

#include "platform/render/components/Renderer.h"
#include "platform/scene/Time.h"

namespace Kelvo {

void OutlineHighlighter::Describe(TypeBuilder<OutlineHighlighter>& type) {
    type.Field("Width", &OutlineHighlighter::Width);
}

void OutlineHighlighter::ConstantOn(Color color) {
    _constantColor = color;
}

void OutlineHighlighter::ConstantOff() {
    _constantColor.reset();
}

void OutlineHighlighter::FlashingOn(Color color, float flashesPerSecond) {
    _flashingColor = color;
    _frequency = flashesPerSecond;
}

void OutlineHighlighter::FlashingOff() {
    _flashingColor.reset();
}

void OutlineHighlighter::ReinitMaterials() {
    // Clears the width on the old list first, since a renderer that drops out of it gets no later
    // writes.
    Show(0);
    const auto renderers = GetComponentsInChildren<Renderer>(true);
    _renderers.assign(renderers.begin(), renderers.end());
}

void OutlineHighlighter::OnLateUpdate() {
    // Runs from 0 to 1 and back once per flash: at 2 flashes per second it is 0 at 0 s, 1 at 0.25
    // s and 0 again at 0.5 s.
    const float pulse = 0.5f - 0.5f * std::cos(2 * Mathf::Pi * _frequency * Time::GetTime());
    Show(IsHighlighted() ? Width * (_flashingColor ? pulse : 1) : 0);
}

void OutlineHighlighter::Show(float width) {
    // While it is off it leaves the properties to others who highlight.
    if (!std::exchange(_isShown, width > 0) && !_isShown) {
        return;
    }
    for (const Weak<Renderer>& renderer : _renderers) {
        if (renderer) {
            renderer->GetPropertyBlock().SetFloat(ShaderProperties::Push, width);
            renderer->GetPropertyBlock().SetColor("_HiColor",
                                                  _flashingColor.value_or(_constantColor.value_or(Color::White)));
        }
    }
}

} // namespace Kelvo
