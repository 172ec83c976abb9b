#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::ViewModels::Actions {
class ExplodeAction;
}

namespace Zemra::Zarar::Helpers::Ploma {

/// Shows an explosion where its object stands, and throws the loose elements around it away.
/// The explosion goes on after the object is gone.
class ExplosionTrigger : public Kelvo::Component {
    PLAIN_OBJECT(ExplosionTrigger, Kelvo::Component)

public:
    void Explode(Ptr<ViewModels::Actions::ExplodeAction> explodeAction);
};

} // namespace Zemra::Zarar::Helpers::Ploma
