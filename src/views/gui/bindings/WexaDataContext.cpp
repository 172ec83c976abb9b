/*
 * Holds the view model weakly and, when given an engine, sets it on each binding found before
 * telling that binding to resolve its source again.
 */
#include "views/gui/bindings/WexaDataContext.h"

#include "views/gui/bindings/WexaBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {

void WexaRootContext::SetContext(Ptr<DependencyObject> context, Ptr<IEngine> engine) {
    _context = context;
    if (!engine) {
        return;
    }
    for (const Ptr<WexaBinding>& binding : GetGameObject().GetComponentsInChildren<WexaBinding>()) {
        binding->SetEngineRoot(engine);
        binding->OnParentHierachyChanged();
    }
}

} // namespace Zemra::Zarar::Helpers::Ploma
