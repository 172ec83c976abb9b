#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::ViewModels::Actions {
class Explode;
}

namespace Zemra::Zarar::Helpers::Ploma {

/// Shows an explosion where its object stands, and throws the loose elements around it away.
/// The explosion goes on after the object is gone.
class ExplosionTrigger : public Kelvo::Component {
    PLAIN_OBJECT(ExplosionTrigger, Kelvo::Component)

public:
    void Explode(Ptr<ViewModels::Actions::Explode> explodeAction);
};

} // namespace Zemra::Zarar::Helpers::Ploma
