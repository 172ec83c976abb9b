#pragma once

#include "views/gui/panels/GUIScreenView.h"

namespace Zemra::Zarar::Views {

/// A GUI screen that fades in beside its element. It faces the player, stays within the picture, and looks as large
/// from afar as from nearby.
class GUITooltip3DView : public GUIScreenView {
    PLAIN_OBJECT(GUITooltip3DView, GUIScreenView)

public:
    /// The seconds of a whole fade.
    static constexpr float TweenTime = 0.15f;

    void Init(ViewModels::GUI::GUITooltip3D& viewModel, Ptr<IView> parent);

    ViewModels::GUI::GUITooltip3D& GetViewModel() const;

    /// The point of the element's bounds that the pivot names, moved by the offset.
    Kelvo::Vector3 GetDefaultTooltipPosition() const;
    void AdjustTooltipPosition();
    void AdjustTooltipScreenTranform();

    /// It has faded out and left that element.
    Event<ViewModels::GUI::GUITooltip3D&, Ptr<ViewModels::Element>> OnFinishHide;

protected:
    void AttachToUIScreen() override;
    void DetachFromUIScreen() override;
    void UpdatePageVisibilityControl() override {}
    void ScreenViewGameObjectChangedHandler() override;

    void OnShow() override;
    void UpdateAlign(Kelvo::Pivot pivot) override;

private:
    Ptr<Kelvo::GameObject> GetScreenObject() const;
    float GetAlpha() const;
    /// The point to hang the tooltip from, moved where its label is read as the element's (`TooltipPlacement`).
    Kelvo::Vector3 PlaceBesideTheElement(Kelvo::Vector3 point);
    Kelvo::Vector3 KeepInView(Kelvo::Vector3 point, const Kelvo::Transform& screen);
    /// Where the label's box is drawn, whole, when it hangs from the point, as measured from where it is drawn now;
    /// none while it is too small to tell or lies behind the eye.
    std::optional<Kelvo::Rect> DrawnLabelAt(Kelvo::Vector3 point, const Kelvo::Camera& camera) const;
    /// Moves the tooltip where it is read as its element's: gliding there from the template's place, or from where it
    /// stands.
    void MoveToItsPlace(bool isFromTheTemplate);
    void HookLabelResizeBindings(bool isHooking);
    void LogMissingObject() const;

    void UIScreenChangedHandler();
    void OnTweenUpdate(float value);
    void OnTweenComplete();

    Weak<ElementView> _parentElementView;
    Kelvo::Vector3 _cachedScreenExtents;
    Kelvo::Vector3 _cachedScreenCentre;
};

} // namespace Zemra::Zarar::Views
