#pragma once

#include "model/values/Color.h"
#include "model/values/Vector2.h"
#include "viewmodels/gui/Forward.h"
#include "viewmodels/scene/screens/GUIBase.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A GUI element with a size, a depth and a tint. Its authored position names its pivot, and `ActualPosition`
/// its top-left corner.
class GUIWidget : public GUIBase {
    OBJECT(GUIWidget, GUIBase)

public:
    static const Property<int> DepthProperty;
    /// Only for the view; it never moves the widget.
    static const Property<Model::Enums::WidgetPivot> AlignProperty;
    /// The size as authored: absolute, or a percentage of the parent's.
    static const Property<std::string> InitialSizeProperty;
    static const Property<Model::Vector2> SizeProperty;
    static const Property<Model::Color> ColorProperty;

    void Init(Model::GUI::GUIWidgetModel& model, Ptr<IViewModel> parent);

    int GetDepth() const { return Get(DepthProperty); }
    void SetDepth(int value) { Set(DepthProperty, value); }
    Model::Enums::WidgetPivot GetAlign() const { return Get(AlignProperty); }
    void SetAlign(Model::Enums::WidgetPivot value) { Set(AlignProperty, value); }
    std::string GetInitialSize() const { return Get(InitialSizeProperty); }
    void SetInitialSize(const std::string& value) { Set(InitialSizeProperty, value); }
    Model::Vector2 GetSize() const { return Get(SizeProperty); }
    void SetSize(Model::Vector2 value) { Set(SizeProperty, value); }
    Model::Color GetColor() const { return Get(ColorProperty); }
    void SetColor(Model::Color value) { Set(ColorProperty, value); }

    void UpdateSize();
    void InitialSizeChangedHandler() { UpdateSize(); }
    /// Raises the depth if that is needed to be drawn over `other`.
    void KeepAbove(const GUIWidget& other) { SetDepth(std::max(GetDepth(), other.GetDepth() + 1)); }

    void Activate() override;
    void Deactivate() override;

protected:
    void OnLoad() override;
    virtual void OnScreenSizeUpdate() { UpdateSize(); }

private:
    void FollowScreenSize();
    Model::Vector2 PositionCoerceCallback(Model::Vector2 position) const;
};

} // namespace Zemra::Zarar::ViewModels::GUI
