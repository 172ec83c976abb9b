/*
 * Reads and writes the learner's two click counts straight through the engine, which holds them,
 * so Init must run before a count is read or changed.
 */
#include "engine/managers/ClickCounter.h"

#include "engine/IEngine.h"

namespace Zemra::Zarar::Core {

void ClickCounter::Describe(TypeBuilder<ClickCounter>& type) {
    type.Member("Clicks", &ClickCounter::GetClicks)
        .Member("TheoryClicks", &ClickCounter::GetTheoryClicks)
        .Member("ElementClicks", &ClickCounter::GetElementClicks);
}

void ClickCounter::Init(IEngine& engine) {
    _engine = engine;
}

int ClickCounter::GetTheoryClicks() const {
    return _engine->GetTheoryClicks();
}

int ClickCounter::GetElementClicks() const {
    return _engine->GetElementClicks();
}

// Each increase is a read followed by a write: a count of 4 is read and 5 is set.
void ClickCounter::IncreaseElementClicks() {
    _engine->SetElementClicks(GetElementClicks() + 1);
}

void ClickCounter::IncreaseTheoryClicks() {
    _engine->SetTheoryClicks(GetTheoryClicks() + 1);
}

void ClickCounter::ResetCount() {
    _engine->SetTheoryClicks(0);
    _engine->SetElementClicks(0);
}

} // namespace Zemra::Zarar::Core
