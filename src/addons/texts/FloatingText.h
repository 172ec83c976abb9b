#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {
class Camera;
class UILabel;
} // namespace Kelvo

/// A label drawn by a GUI camera that stays over an object of the 3D scene as the view moves. It looks up the
/// camera of each layer in every frame, so it follows an object that changes layer.
class FloatingText : public Kelvo::Component {
    OBJECT(FloatingText, Kelvo::Component)

public:
    Weak<Kelvo::GameObject> target;
    Weak<Kelvo::Camera> worldCamera;
    Weak<Kelvo::Camera> guiCamera;

    /// The camera that draws a layer: an event camera of the widget kit first, else any camera that sees it.
    static Ptr<Kelvo::Camera> FindCameraForLayer(int layer);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

    /// Looks the cameras up only while they are unset.
    virtual bool KeepsCameras() const { return false; }
    virtual std::string GetMissingLabelMessage() const { return "Label not found"; }

private:
    Weak<Kelvo::UILabel> _label;
};

/// The same, but it keeps the cameras it first found.
class FloatingTextOptimized : public FloatingText {
    OBJECT(FloatingTextOptimized, FloatingText)

protected:
    bool KeepsCameras() const override { return true; }
    std::string GetMissingLabelMessage() const override {
        return "Target for " + GetGameObject().GetName() + " Label is not found";
    }
};
