/*
 * Makes the widget bindings, click listeners and data contexts known to the type registry in one
 * function. Nothing is registered until it is called, so the call has to come before content that
 * uses these types is loaded.
 */
#include "views/gui/bindings/BindingTypes.h"

#include "views/gui/bindings/WexaBooleanBinding.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/WexaTextBinding.h"
#include "views/gui/bindings/WexaVector3Binding.h"
#include "views/gui/bindings/input/ClickListeners.h"
#include "views/gui/bindings/input/CrosshairStateBinding.h"
#include "views/gui/bindings/input/WexaFunctionBinding.h"
#include "views/gui/bindings/input/WexaOnClickActionBinding.h"
#include "views/gui/bindings/media/ExternalImageBinding.h"
#include "views/gui/bindings/media/ExternalTextureBinding.h"
#include "views/gui/bindings/media/ExternalVideoBinding.h"
#include "views/gui/bindings/properties/AnimationFrameBinding.h"
#include "views/gui/bindings/properties/LabelResizeBinding.h"
#include "views/gui/bindings/properties/ObjectBindings.h"
#include "views/gui/bindings/properties/VisibilityBinding.h"
#include "views/gui/bindings/properties/WexaColliderBinding.h"
#include "views/gui/bindings/properties/WexaElementBinding.h"
#include "views/gui/bindings/properties/WexaImageBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {

// A new binding has to be added to one of these lists, and its header included above. The base
// types WexaBaseBinding and WexaBinding are listed along with the bindings built on them. No type
// appears in more than one of the three calls.
void RegisterWidgetBindingTypes() {
    RegisterType<WexaDataContext, WexaRootContext, WexaBaseBinding, WexaBinding, WexaBooleanBinding,
                 WexaTransformVariantBinding, WexaTextBinding, WexaVector3Binding, WexaPollingVector3Binding,
                 WexaLocalEulerAnglesBinding>();
    // Mostly types that react to input, together with those for visibility and elements.
    RegisterType<GUIButtonClickListener, GUIClickableClickListener, CrosshairStateBinding, WexaFunctionBinding,
                 WexaOnClickActionBinding, VisibilityBinding, ElementVisibilityBinding, WexaElementBinding>();
    // Mostly types that drive what an object displays, such as images, textures, video, tint and
    // animation frames; the cached variants are registered as types of their own.
    RegisterType<WexaColliderBinding, ScreenColliderController, ScreenBinding, LabelResizeBinding, WexaImageBinding,
                 WexaAtlasBinding, WexaRemoteImageBinding, WexaValueToPositionBinding, WexaTintColorBinding,
                 AudioEnableBinding, AnimationFrameBinding, ExternalImageBinding, CachedExternalImageBinding,
                 ExternalVideoBinding, ExternalTextureBinding, CachedExternalTextureBinding>();
}

} // namespace Zemra::Zarar::Helpers::Ploma
