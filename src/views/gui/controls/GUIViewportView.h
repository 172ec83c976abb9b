#pragma once

#include "views/gui/controls/GUIButtonView.h"

namespace Zemra::Zarar::Views::GUI {

/// A frame that the learner drags over its parent image, to choose what another image shows magnified.
class GUIViewportView : public GUIButtonView {
    PLAIN_OBJECT(GUIViewportView, GUIButtonView)

public:
    ViewModels::GUI::GUIViewport& GetViewModel() const;
    /// The frame, in the texture coordinates of the parent image.
    Kelvo::Rect GetRelativeRectToParent() const { return _relativeRectToParent; }
    /// As fractions of the parent image's size.
    Model::Vector2 GetRelativePositionToParent() const { return _currentRelativePositionToParent; }

    void OnComponentMoved(Kelvo::Vector3 localPosition);

    /// With the relative position.
    Event<Model::Vector2> OnViewportMove;

protected:
    void OnShow() override;
    void UpdateSize() override;

private:
    GUIImageView& GetParentImageView() const;
    void UpdateRelativeRect(Model::Vector2 corner);
    void ZoomChangedHandler();

    Model::Vector2 _currentRelativePositionToParent;
    Kelvo::Rect _relativeRectToParent;
};

} // namespace Zemra::Zarar::Views::GUI
