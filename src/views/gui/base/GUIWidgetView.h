#pragma once

#include "model/values/Color.h"
#include "platform/widgets/core/Pivot.h"
#include "views/gui/base/GUIViewBase.h"

namespace Zemra::Zarar::Views::GUI {

/// The base of the views that draw widgets. It calls four hooks after each show and whenever the depth, the size,
/// the pivot or the colour changes.
class GUIWidgetView : public GUIViewBase {
    PLAIN_OBJECT(GUIWidgetView, GUIViewBase)

public:
    ViewModels::GUI::GUIWidget& GetViewModel() const;
    Model::Color GetColor() const;
    Kelvo::Pivot GetPivot() const;

    void Show() override;

protected:
    void OnLoad() override;
    void OnShow() override;

    virtual void UpdateSize() {}
    virtual void UpdateColor(Model::Color /*color*/) {}
    virtual void UpdateDepth() {}
    virtual void UpdateAlign(Kelvo::Pivot /*pivot*/) {}

    /// A child of the view's object, at its origin and on its layer.
    Kelvo::GameObject& CreateWidgetObject(std::string name) const;
    /// Brings the view's object forward by its depth, so that what is drawn on top is also hit first.
    void UpdateZOffset() const;
};

} // namespace Zemra::Zarar::Views::GUI
