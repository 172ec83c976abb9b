#pragma once

#include "views/scene/elements/ElementView.h"

namespace Kelvo {
class LiquidRenderer;
class Renderer;
} // namespace Kelvo

namespace Zemra::Zarar::Views {

class ContainerLiquid;
class PouringFeedback;

/// The view of a vessel. It measures the opening for the view model and shows what is inside: plain contents as a
/// cut mesh, or, in a simulation without content types, mixtures as layers of liquid.
class ContainerView : public ElementView {
    PLAIN_OBJECT(ContainerView, ElementView)

public:
    void Init(ViewModels::Container& viewModel, Ptr<IView> parent);

    ViewModels::Container& GetContainer() const;
    /// The children "Closure" and "Surface" as of the last show.
    Ptr<Kelvo::GameObject> GetClosureGameObject() const { return _closure; }
    Ptr<Kelvo::GameObject> GetSurfaceGameObject() const { return _surface; }
    /// Null unless mixtures are shown.
    Ptr<Kelvo::LiquidRenderer> GetLiquidRenderer() const;
    /// Whether a layer has yet to reach its amount.
    bool IsLayerMoving() const;

    void Show() override;
    void Hide() override;
    void Destroy() override;

protected:
    bool GetAllowTransformUpdate() const override { return true; }

private:
    void MeasureClosure();
    void MeasureSurface();
    void SetContentVisible(bool isVisible);
    void ShowMixtures(Kelvo::GameObject& content);
    void ShowContents();
    void SetUpContentBinding();
    void OnContentsChanged();

    Ref<ContainerLiquid> _liquid;
    Ref<PouringFeedback> _pouringFeedback;
    Weak<Kelvo::GameObject> _closure;
    Weak<Kelvo::GameObject> _surface;
    Weak<Kelvo::Renderer> _contentRenderer;
    bool _isContentBindingSet = false;
};

} // namespace Zemra::Zarar::Views
