#pragma once

#include "views/scene/elements/ElementView.h"

namespace Zemra::Zarar::ViewModels {
class FlatContainer;
}

namespace Zemra::Zarar::Views {

/// The view of a plate. Its child "Surface" takes the learner's strokes and shows what lies on it.
class FlatContainerView : public ElementView {
    PLAIN_OBJECT(FlatContainerView, ElementView)

public:
    void Init(ViewModels::FlatContainer& viewModel, Ptr<IView> parent);

    Ptr<Kelvo::GameObject> GetSurfaceColliderGameObject() const { return _surface; }

    void Show() override;

private:
    ViewModels::FlatContainer& GetFlatContainer() const;
    void AddSurfaceBindings();
    void MeasureSurface();

    Weak<Kelvo::GameObject> _surface;
};

} // namespace Zemra::Zarar::Views
