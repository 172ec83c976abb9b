/*
 * Sums frame times and, once FrameLimit frames have passed, writes their mean rate to the label
 * and starts counting afresh.
 */
#include "views/performance/FrameRateDisplay.h"

#include "platform/scene/Time.h"
#include "platform/system/Application.h"
#include "platform/widgets/graphics/UILabel.h"

#include <cmath>

namespace Zemra::Zarar::Components {

void FrameRateDisplay::Describe(TypeBuilder<FrameRateDisplay>& /*type*/) {}

void FrameRateDisplay::OnCreate() {
    Kelvo::Application::SetTargetFrameRate(-1);
}

void FrameRateDisplay::OnStart() {
    _frameCount = 0;
    _timeSum = 0;
}

void FrameRateDisplay::OnUpdate() {
    _timeSum += Kelvo::Time::GetDeltaTime();
    if (++_frameCount < FrameLimit) {
        return;
    }
    // A hundred frames that take 2 seconds give 1 / 0.02, or 50 fps.
    const double rate = 1.0 / (_timeSum / FrameLimit);
    // Without a label the count still restarts.
    if (const auto label = GetComponent<Kelvo::UILabel>()) {
        label->SetText(ToText(static_cast<int>(std::nearbyint(rate))) + " fps");
    }
    _frameCount = 0;
    _timeSum = 0;
}

} // namespace Zemra::Zarar::Components
