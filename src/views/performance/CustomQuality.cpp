/*
 * Copies one camera object's shadow settings over the current quality settings, replacing what was
 * applied before.
 */
#include "views/performance/CustomQuality.h"

namespace Zemra::Zarar::Components {

void CustomQuality::Describe(TypeBuilder<CustomQuality>& type) {
    type.Field("ShadowProjection", &CustomQuality::ShadowProjection)
        .Field("ShadowCascades", &CustomQuality::ShadowCascades)
        .Field("ShadowDistance", &CustomQuality::ShadowDistance);
}

void CustomQuality::Apply() const {
    // Taken by reference, so that the assignments reach the current settings themselves.
    Kelvo::QualitySettings& quality = Kelvo::QualitySettings::Current();
    quality.ShadowProjection = ShadowProjection;
    quality.ShadowCascades = ShadowCascades;
    quality.ShadowDistance = ShadowDistance;
}

} // namespace Zemra::Zarar::Components
