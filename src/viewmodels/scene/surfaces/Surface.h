#pragma once

#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::Model {
class SurfaceModel;
}

namespace Zemra::Zarar::ViewModels {

/// An element on which others stand. It takes no clicks itself, but decides whether they do.
class Surface : public Element {
    PLAIN_OBJECT(Surface, Element)

public:
    void Init(Model::SurfaceModel& model, Ptr<IViewModel> parent);

    bool CalculateClickEnabledState() const override { return false; }
    bool CheckTypeOfQuintorElement(QuintorElementType type) const override;
    void Destroy() override;

private:
    void OnIsClickableChanged() { UpdateIsClickEnabledRecursively(); }
};

} // namespace Zemra::Zarar::ViewModels
