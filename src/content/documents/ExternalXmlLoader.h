#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Services {

/// Loads the fragments that the engine document names into the running engine.
class ExternalXmlLoader : public Object {
    PLAIN_OBJECT(ExternalXmlLoader, Object)

public:
    void Init(IEngine& engine);

    /// Returns at once.
    void Load();
    bool IsLoaded() const;
};

} // namespace Zemra::Zarar::Services
