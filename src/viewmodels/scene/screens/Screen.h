#pragma once

#include "viewmodels/base/Focusable.h"

namespace Zemra::Zarar::Model {
class ScreenModel;
}

namespace Zemra::Zarar::ViewModels {

/// A place on an element where a GUI screen is shown, such as the tablet's display. It shows its own copy of a
/// template, or whichever tooltip it is given, and is never a focus target of its own.
class Screen : public Focusable {
    OBJECT(Screen, Focusable)

public:
    /// The template.
    static const Property<Weak<GUI::GUIScreen>> GUIScreenItemProperty;
    static const Property<Ref<GUI::GUIScreen>> GUIScreenProperty;
    static const Property<float> ScaleProperty;
    static const Property<Model::ScreenType> TypeProperty;

    /// The view model of the class that the type registry has for the model.
    static Ref<Screen> Instantiate(Model::ScreenModel& model, IViewModel& parent);
    void Init(Model::ScreenModel& model, Ptr<IViewModel> parent);

    Ptr<GUI::GUIScreen> GetGUIScreenItem() const { return Get(GUIScreenItemProperty); }
    Ptr<GUI::GUIScreen> GetGUIScreen() const { return Get(GUIScreenProperty); }
    float GetScale() const { return Get(ScaleProperty); }
    Model::ScreenType GetType() const { return Get(TypeProperty); }
    void SetType(Model::ScreenType value) { SetProtected(TypeProperty, value); }

    void UpdateGUIScreen(Ptr<GUI::GUIScreen> newGUIScreen) { SetProtected(GUIScreenProperty, newGUIScreen); }
    /// Replaces the template and, with `resetGUIScreen`, the copy that is shown.
    void ResetGUIScreenItem(Ptr<GUI::GUIScreen> item, bool resetGUIScreen);
    Ref<GUI::GUIScreen> GetGUIScreenItemClone();

    /// Lets the GUI screen animate away. The screen stays shown until its view calls `FinishHide`.
    void StartHide();
    void FinishHide();
    void CancelHidingProcess();
    bool IsStartHiding() const { return _isStartHiding; }

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;

    Ptr<Focusable> GetFocusableParent() const override;
    std::vector<Ptr<Focusable>> GetFocusableChildren() const override { return {}; }
    bool IsParentOf(Ptr<Focusable>) const override { return false; }
    bool IsChildOf(Ptr<Focusable> focusable) const override;
    void OnPreviewDefocus(Ptr<Focusable>, Triggers::HandableEventArgs&) override {}
    void OnPreviewFocus(Triggers::HandableEventArgs&) override {}

protected:
    void OnHide() override;

private:
    void DeactivateGUIScreen();

    bool _isStartHiding = false;
};

} // namespace Zemra::Zarar::ViewModels
