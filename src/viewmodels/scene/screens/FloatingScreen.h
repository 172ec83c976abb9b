#pragma once

#include "viewmodels/scene/screens/Screen.h"

namespace Zemra::Zarar::Model {
class FloatingScreenModel;
}

namespace Zemra::Zarar::ViewModels {

namespace GUI {
class GUIButton;
class GUIPanel;
} // namespace GUI

/// A screen that floats beside its element. A small button on the element, the label base, shows and hides it;
/// floating screens at the same spot share one.
class FloatingScreen : public Screen {
    OBJECT(FloatingScreen, Screen)

public:
    static constexpr std::string_view LabelBasePanelId = "LabelBasePanel";

    /// The button takes no clicks.
    static const Property<bool> IsLockedProperty;
    static const Property<bool> IsGUIVisibleProperty;
    static const Property<Ref<GUI::GUIPanel>> LabelBaseProperty;

    void Init(Model::FloatingScreenModel& model, Ptr<IViewModel> parent);

    bool IsLocked() const { return Get(IsLockedProperty); }
    void SetIsLocked(bool value) { Set(IsLockedProperty, value); }
    bool IsGUIVisible() const { return Get(IsGUIVisibleProperty); }
    void SetIsGUIVisible(bool value) { Set(IsGUIVisibleProperty, value); }
    Ptr<GUI::GUIPanel> GetLabelBase() const { return Get(LabelBaseProperty); }
    Ptr<GUI::GUIButton> GetLabelBaseButton() const;
    bool HasOwnLabelBase() const { return _hasOwnLabelBase; }

    void Activate() override;
    void Deactivate() override;

    /// The view answers whether the pointer is on the button.
    Query<bool()> CheckClickHit;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    Ref<GUI::GUIPanel> GetOrCreateLabelBase();
    bool ClickButtonIfHit(Model::HandType handType, bool saveInPlayHistory);
    void ToggleGUI() { SetIsGUIVisible(!IsGUIVisible()); }
    void OnIsLockedChanged();
    void OnIsVisibleChanged();

    bool _hasOwnLabelBase = false;
};

} // namespace Zemra::Zarar::ViewModels
