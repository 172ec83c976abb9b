#pragma once

#include "model/Enums.h"
#include "views/gui/bindings/WexaBinding.h"

namespace Kelvo {
class Renderer;
}

namespace Zemra::Zarar::Helpers::Ploma {

/// Follows what the player points at, and tells the crosshair what a click there would do.
class CrosshairStateBinding : public WexaBinding {
    PLAIN_OBJECT(CrosshairStateBinding, WexaBinding)

public:
    /// With the state, and whether anything is pointed at.
    Event<Model::Enums::CrosshairState, bool> OnStateChanged;

    /// What the crosshair shows now.
    Model::Enums::CrosshairState GetState() const { return _state; }

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnChange() override;

private:
    /// Null when no row of the rules applies, which keeps the state that was shown last.
    std::optional<std::pair<Model::Enums::CrosshairState, bool>> DecideState(Ptr<IViewModel> hovered) const;

    Model::Enums::CrosshairState _state = Model::Enums::CrosshairState::Default;
    Weak<Kelvo::Renderer> _currentRenderer;
};

} // namespace Zemra::Zarar::Helpers::Ploma
