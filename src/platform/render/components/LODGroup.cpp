/*
 * Switches off each renderer listed as coarser when the component starts and leaves the finest
 * ones as they are; empty links are skipped.
 */
#include "platform/render/components/LODGroup.h"

#include "platform/render/components/Renderer.h"

namespace Kelvo {

void LODGroup::Describe(TypeBuilder<LODGroup>& type) {
    type.Field("FinestRenderers", &LODGroup::FinestRenderers).Field("CoarserRenderers", &LODGroup::CoarserRenderers);
}

void LODGroup::OnStart() {
    for (const Weak<Renderer>& renderer : CoarserRenderers) {
        if (renderer) {
            renderer->SetEnabled(false);
        }
    }
}

} // namespace Kelvo
