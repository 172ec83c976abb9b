#pragma once

#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"

namespace Zemra::Zarar::Interfaces {

/// Decides whether the back button and the 360 button show.
class INavigation : public virtual IDependencyObject {
public:
    virtual bool IsBackButtonVisible() const = 0;
    /// Whether the learner can step back now, by the back button or by its key: also walking, where the button is
    /// not shown.
    virtual bool CanStepBack() const = 0;
    virtual bool IsThreeSixtyButtonVisible() const = 0;
    virtual bool IsInitialized() const = 0;

    virtual void Initialize() = 0;
    virtual void RefreshBackButtonVisibility() = 0;
    virtual void RefreshThreeSixtyButtonVisibility() = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

/// The back button shows when there is something to step back from. The 360 button never does, but content
/// binds to it.
class Navigation : public DependencyObject, public Interfaces::INavigation {
    OBJECT(Navigation, DependencyObject)

public:
    static const Property<bool> IsBackButtonVisibleProperty;
    static const Property<bool> IsThreeSixtyButtonVisibleProperty;

    /// The engine must have its focus manager and its pouring manager by now.
    void Init(IEngine& engine);

    bool IsBackButtonVisible() const override { return Get(IsBackButtonVisibleProperty); }
    bool IsThreeSixtyButtonVisible() const override { return Get(IsThreeSixtyButtonVisibleProperty); }
    bool IsInitialized() const override { return _isInitialized; }
    bool CanStepBack() const override;

    void Initialize() override;
    void RefreshBackButtonVisibility() override;
    void RefreshThreeSixtyButtonVisibility() override;

private:
    bool IsWalking() const;
    void Refresh();

    Weak<IEngine> _engine;
    bool _isInitialized = false;
};

} // namespace Zemra::Zarar::Core
