#pragma once

#include "views/gui/bindings/WexaBooleanBinding.h"

namespace Zemra::Zarar::ViewModels {
class Screen;
}

namespace Zemra::Zarar::Helpers::Ploma {

/// A component that decides whether the widgets which arrive below it start out visible.
class IVisibilityBinding {
public:
    virtual ~IVisibilityBinding() = default;

    virtual bool IsVisible() const = 0;
    virtual bool ObjectVisible() const = 0;
    virtual bool ComponentVisible() const = 0;
    virtual void InvalidateParent() = 0;
};

/// Switches the colliders of its tree.
class WexaColliderBinding : public WexaBooleanBinding, public IVisibilityBinding {
    PLAIN_OBJECT(WexaColliderBinding, WexaBooleanBinding)

public:
    bool IsVisible() const override { return _isVisible; }
    bool ObjectVisible() const override { return _isVisible; }
    bool ComponentVisible() const override { return _isVisible; }
    void InvalidateParent() override {}

    void ApplyNewValue(bool newValue) override;

private:
    bool _isVisible = false;
};

/// The switch of a GUI screen's colliders, which its view sets. While it is off, widgets that become visible below
/// it cannot be clicked.
class ScreenColliderController : public WexaColliderBinding {
    PLAIN_OBJECT(ScreenColliderController, WexaColliderBinding)

public:
    void UpdateScreenColliders(bool isEnabled) { ApplyNewValue(isEnabled); }

protected:
    void Bind() override {}
};

/// Lets the colliders of its tree follow the visibility of a screen, which must be set before it starts.
class ScreenBinding : public WexaColliderBinding {
    PLAIN_OBJECT(ScreenBinding, WexaColliderBinding)

public:
    void SetUIScreenContext(Ptr<ViewModels::Screen> screen);

protected:
    void Bind() override;
    void Unbind() override;

private:
    void IsVisibleChangedHandler(bool isVisible) { ApplyNewValue(isVisible); }

    Weak<ViewModels::Screen> _screen;
};

} // namespace Zemra::Zarar::Helpers::Ploma
