#pragma once

#include "engine/services/IPlayHistoryClicker.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "platform/math/Vector.h"

namespace Kelvo {
class Camera;
class Collider;
} // namespace Kelvo

namespace Zemra::Zarar::Core::PlayHistory {

/// Calls the clicked view model directly.
class ViewModelClicker : public Object, public Interfaces::IPlayHistoryClicker {
public:
    void Click(Interfaces::IClickable& clickable, Model::HandType hand, const Callback& onFinished,
               bool rotateTowards) override;
};

/// Clicks only once a pointer could really hit the target through the player's camera or the GUI camera, and
/// tries again every tenth of a second for as long as something is in the way.
class ColliderClicker : public Object, public Interfaces::IPlayHistoryClicker {
public:
    static constexpr int MaximumAttempts = 100000;
    static constexpr float RetryInterval = 0.1f;

    void Init(IEngine& engine, int maximumAttempts = MaximumAttempts);

    void Click(Interfaces::IClickable& clickable, Model::HandType hand, const Callback& onFinished,
               bool rotateTowards) override;

    /// The centre of the bounds, and from it halfway and all the way to each face: fourteen points.
    static std::vector<Kelvo::Vector3> GenerateClickPoints(const Kelvo::Collider& collider);
    /// The wanted collider where any camera sees it at any click point; else what was in the way last.
    static Ptr<Kelvo::Collider> FindCollider(const std::vector<Ptr<Kelvo::Camera>>& cameras,
                                             const Kelvo::Collider& wanted);

private:
    Routine ClickWhenReachable(Weak<Object> clickable, Model::HandType hand, Callback onFinished, bool rotateTowards);
    /// What is in the way, or nothing once the collider can be hit.
    std::optional<std::string> FindBlocker(const ViewModels::Viewable& viewable, const Kelvo::Collider& collider,
                                           bool rotateTowards) const;
    Ptr<Kelvo::Camera> GetPlayerCamera() const;
    void StartOnStartupComponent(const Routine& routine);

    Weak<IEngine> _engine;
    int _maximumAttempts = MaximumAttempts;
};

} // namespace Zemra::Zarar::Core::PlayHistory
