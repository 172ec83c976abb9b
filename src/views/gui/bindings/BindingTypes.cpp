#include "views/gui/bindings/BindingTypes.h"

#include "views/gui/bindings/WexaBooleanBinding.h"
#include "views/gui/bindings/WexaDataContext.h"
#include "views/gui/bindings/WexaTextBinding.h"
#include "views/gui/bindings/WexaVector3Binding.h"
#include "views/gui/bindings/properties/WexaColliderBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {

void RegisterWidgetBindingTypes() {
    RegisterType<WexaDataContext, WexaRootContext, WexaBaseBinding, WexaBinding, WexaBooleanBinding,
                 WexaTransformVariantBinding, WexaTextBinding, WexaVector3Binding, WexaPollingVector3Binding,
                 WexaLocalEulerAnglesBinding, WexaColliderBinding, ScreenColliderController, ScreenBinding>();
}

} // namespace Zemra::Zarar::Helpers::Ploma
