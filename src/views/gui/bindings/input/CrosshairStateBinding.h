#pragma once

#include "model/Enums.h"
#include "views/gui/bindings/WexaBinding.h"

namespace Zemra::Zarar::Helpers::Ploma {

/// Follows what the player points at, and tells the crosshair what a click there would do.
class CrosshairStateBinding : public WexaBinding {
    PLAIN_OBJECT(CrosshairStateBinding, WexaBinding)

public:
    /// With the state, and whether anything is pointed at.
    Event<Model::Enums::CrosshairState, bool> OnStateChanged;

protected:
    void OnChange() override;
};

} // namespace Zemra::Zarar::Helpers::Ploma
