#pragma once

#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"
#include "platform/scene/Component.h"

namespace Zemra::Zarar::Helpers::Ploma {

/// Carries the view model against which the widget bindings on its object and below it resolve their paths.
class WexaDataContext : public Kelvo::Component {
    PLAIN_OBJECT(WexaDataContext, Kelvo::Component)

public:
    Ptr<DependencyObject> GetDataContext() const { return _context; }

protected:
    Weak<DependencyObject> _context;
};

/// The data context that a view puts at the top of its objects.
class WexaRootContext : public WexaDataContext {
    PLAIN_OBJECT(WexaRootContext, WexaDataContext)

public:
    /// With an engine the active bindings below bind again at once; without one they keep their old source.
    void SetContext(Ptr<DependencyObject> context, Ptr<IEngine> engine = nullptr);
};

} // namespace Zemra::Zarar::Helpers::Ploma
