#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::Builder::Components {

/// Advances both kinds of timeout in every fixed step. It survives scene loads and engine reloads.
class SetTimeoutDispatcher : public Kelvo::Component {
    PLAIN_OBJECT(SetTimeoutDispatcher, Kelvo::Component)

public:
    static void Create(Ptr<Kelvo::GameObject> parent);

    /// Drops every waiting timeout.
    void Dispose();

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnDestroy() override { Dispose(); }
};

} // namespace Zemra::Zarar::Builder::Components
