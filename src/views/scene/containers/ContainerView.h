#pragma once

#include "model/Enums.h"
#include "views/scene/elements/ElementView.h"

namespace Kelvo {
class LiquidRenderer;
class Renderer;
struct LiquidLayer;
} // namespace Kelvo

namespace Zemra::Zarar::ViewModels::Collections {
class ContentCollection;
}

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
    void SetLiquidRenderer(Ptr<Kelvo::LiquidRenderer> renderer);
    /// The renderer's layers, for effects to read and write; null without a renderer.
    std::vector<Kelvo::LiquidLayer>* GetLiquidLayers() const;
    bool HasLiquidLayers() const;
    /// Whether a layer has yet to reach its amount.
    bool IsLayerMoving() const;
    /// The renderer of the "Content" mesh, as of the last show.
    Ptr<Kelvo::Renderer> GetContentRenderer() const { return _contentRenderer; }
    bool IsContentBindingSet() const { return _isContentBindingSet; }
    /// What draws the mixtures.
    const ContainerLiquid& GetLiquid() const { return *_liquid; }
    void SetContentVisible(bool isVisible);
    /// The first active descendant "Content", which shows what the container holds.
    Ptr<Kelvo::GameObject> FindContentObject() const;
    /// A simulation without content types shows mixtures; any other, plain contents.
    bool IsMixtureMode() const;

    void Show() override;
    void Hide() override;
    void Destroy() override;

protected:
    bool GetAllowTransformUpdate() const override { return true; }

private:
    void MeasureClosure();
    void MeasureSurface();
    Model::Enums::ClosureFacing GetClosureFacing() const;
    void OnMaxAmountChanged();
    void ShowContents();
    void HideContents();
    void SetUpContentBinding();
    void OnContentsChanged();

    Ref<ContainerLiquid> _liquid;
    Ref<PouringFeedback> _pouringFeedback;
    Weak<Kelvo::GameObject> _closure;
    Weak<Kelvo::GameObject> _surface;
    Weak<Kelvo::Renderer> _contentRenderer;
    Weak<ViewModels::Collections::ContentCollection> _watchedContents;
    bool _isContentBindingSet = false;
    /// The last show found the "Content" mesh and began to follow what is inside.
    bool _isShowingContent = false;
};

} // namespace Zemra::Zarar::Views
