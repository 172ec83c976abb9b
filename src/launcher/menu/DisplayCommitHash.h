#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::Components {

/// Draws the identifier of the build in the bottom left corner of the screen, over everything else.
class DisplayCommitHash : public Kelvo::Component {
    OBJECT(DisplayCommitHash, Kelvo::Component)

public:
    std::string CommitHash;

protected:
    void OnOverlay() override;
};

} // namespace Zemra::Zarar::Components
