/*
 * Runs timed fades as state machine actions. `Wait` supplies the progress, and `CameraFade` turns
 * it into a colour that it either draws over the screen in the overlay pass or hands on at each
 * progress step. `WidgetAlphaFade` looks up an alpha by member name and blends it from a start
 * fixed on entry.
 */
#include "platform/statemachine/FadeActions.h"

#include "platform/render/pipeline/Overlay.h"
#include "platform/scene/Component.h"
#include "platform/system/Screen.h"

using namespace Kelvo;

namespace Ombrelk::Stepvisor::Actions {
namespace {

/// Widgets and panels have no common base, but both describe their alpha.
std::pair<Component&, const Member&> FindAlpha(const GameObject& object) {
    for (const Ref<Component>& component : object.GetAllComponents()) {
        if (const Ptr<const Member> alpha = component->RuntimeType().FindMember("Alpha")) {
            return {*component, *alpha};
        }
    }
    throw InvalidOperationException("'{0}' has no widget or panel to fade.", object.GetName());
}

} // namespace

void CameraFade::Describe(TypeBuilder<CameraFade>& type) {
    type.Field("Color", &CameraFade::Color);
}

// Scales the colour's own alpha: 0.8 at a progress of 0.25 gives 0.6 when fading in and 0.2 when
// fading out.
Kelvo::Color CameraFade::GetCover() const {
    return Read(Color).WithAlpha(Read(Color).a * GetCoverage());
}

void CameraFade::OnProgress() {
    if (IsOvrMode) {
        FadeMediaCenter(GetCover());
    }
}

void CameraFade::OnOverlay() {
    if (!IsOvrMode && GetCoverage() > 0) {
        Overlay::Fill({0, 0, static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight())},
                      GetCover());
    }
}

void WidgetAlphaFade::Describe(TypeBuilder<WidgetAlphaFade>& type) {
    type.Field("Target", &WidgetAlphaFade::Target)
        .Field("From", &WidgetAlphaFade::From)
        .Field("To", &WidgetAlphaFade::To);
}

void WidgetAlphaFade::OnEnter() {
    const auto [widget, alpha] = FindAlpha(*GetTarget(Target));
    // Stored before the base entry, so that a progress step taken there already has its start.
    _from = Read(From, alpha.Get(widget).As<float>());
    Wait::OnEnter();
}

void WidgetAlphaFade::OnProgress() {
    const auto [widget, alpha] = FindAlpha(*GetTarget(Target));
    // `To` is read anew each time, so a bound variable can move the end. From 0.4 to 1, halfway
    // gives 0.7.
    alpha.Set(widget, Mathf::Lerp(_from, Read(To), GetProgress()));
}

} // namespace Ombrelk::Stepvisor::Actions
