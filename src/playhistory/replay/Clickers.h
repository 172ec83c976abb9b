#pragma once

#include "engine/services/IPlayHistoryClicker.h"
#include "engine/services/IPlayHistoryRecorder.h"

namespace Kelvo {
class Collider;
}

namespace Zemra::Zarar::Core::PlayHistory {

/// Calls the clicked view model directly.
class ViewModelClicker : public Object, public Interfaces::IPlayHistoryClicker {
public:
    void Click(Interfaces::IClickable& clickable, Model::HandType hand, const Callback& onFinished,
               bool rotateTowards) override;
};

/// Clicks only once a pointer could really hit the target, and tries again for as long as something is in the way.
class ColliderClicker : public Object, public Interfaces::IPlayHistoryClicker {
public:
    void Init(IEngine& engine) { _engine = engine; }
    void Click(Interfaces::IClickable& clickable, Model::HandType hand, const Callback& onFinished,
               bool rotateTowards) override;

private:
    Routine ClickWhenReachable(Weak<ViewModels::Viewable> target, Callback click, bool rotateTowards);
    /// The wanted collider if any camera sees it, or else what was in the way last.
    Ptr<Kelvo::Collider> FindCollider(const Kelvo::Collider& wanted) const;

    Weak<IEngine> _engine;
};

} // namespace Zemra::Zarar::Core::PlayHistory
