#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Core::Rules {

class RuleLimiter;

/// Steps the chemistry rules: those of the document, and then the built-in pair that orders and merges layers.
class RuleManager : public Object {
    PLAIN_OBJECT(RuleManager, Object)

public:
    void Init(IEngine& engine);

    void Activate();
    /// One fixed step is one cycle of the limiter.
    void Update(double deltaTime);

    void ReleaseReferences() override { _builtInRules.clear(); }

private:
    void UpdateRule(ViewModels::Rules::Rule& rule, double deltaTime);

    Weak<IEngine> _engine;
    Ref<RuleLimiter> _limiter;
    /// Not in the engine's collection, which is saved: every resumed run would have two more.
    std::vector<Ref<ViewModels::Rules::Rule>> _builtInRules;
};

} // namespace Zemra::Zarar::Core::Rules
