#include "platform/render/RenderSettings.h"

namespace Kelvo {

RenderSettings& RenderSettings::Current() {
    return Global<RenderSettings>();
}

QualitySettings& QualitySettings::Current() {
    return Global<QualitySettings>();
}

LightmapSettings& LightmapSettings::Current() {
    return Global<LightmapSettings>();
}

void LightProbes::Describe(TypeBuilder<LightProbes>& type) {
    type.Field("Positions", &LightProbes::Positions).Field("Colors", &LightProbes::Colors);
}

std::optional<Color> LightProbes::Sample(Vector3 point) const {
    Color sum = Color::Clear;
    float total = 0;
    for (size_t i = 0; i < std::min(Positions.size(), Colors.size()); i++) {
        const float squared = (Positions[i] - point).SqrMagnitude();
        const float weight = 1 / (squared * squared + 1e-4f);
        sum += Colors[i].Linear() * weight;
        total += weight;
    }
    return total > 0 ? std::optional(sum / total) : std::nullopt;
}

} // namespace Kelvo
