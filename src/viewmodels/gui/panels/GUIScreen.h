#pragma once

#include "viewmodels/gui/panels/GUIPanel.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// A panel with pages that is shown on a screen in the lab, such as the learner's tablet.
class GUIScreen : public GUIPanel {
    OBJECT(GUIScreen, GUIPanel)

public:
    static const Property<Ref<BaseCollection<GUIPage>>> GUIPagesProperty;
    /// The expression to which the view binds its collider.
    static const Property<std::string> IsClickableBindingProperty;
    static const Property<bool> IsClickableProperty;
    static const Property<Model::Vector2> ResolutionProperty;
    static const Property<Weak<Screen>> ScreenProperty;
    /// Set by the element that carries the screen.
    static const Property<bool> IsClickEnabledProperty;

    void Init(Model::GUI::GUIScreenModel& model, Ptr<IViewModel> parent);

    Ptr<BaseCollection<GUIPage>> GetGUIPages() const { return Get(GUIPagesProperty); }
    std::string GetIsClickableBinding() const { return Get(IsClickableBindingProperty); }
    bool IsClickable() const { return Get(IsClickableProperty); }
    void SetIsClickable(bool value) { Set(IsClickableProperty, value); }
    Model::Vector2 GetResolution() const { return Get(ResolutionProperty); }
    void SetResolution(Model::Vector2 value) { Set(ResolutionProperty, value); }
    Ptr<Screen> GetScreen() const { return Get(ScreenProperty); }
    void SetScreen(Ptr<Screen> value) { Set(ScreenProperty, value); }
    bool IsClickEnabled() const { return Get(IsClickEnabledProperty); }
    void SetIsClickEnabled(bool value) { Set(IsClickEnabledProperty, value); }
    bool IsPartOfKivtab() const;

    virtual void AttachToScreen(Screen& screen);
    /// Without `hideImmediately` it stays shown for the screen's hiding animation, which may still be cancelled.
    virtual void DetachFromScreen(bool hideImmediately);
    void CancelDetachFromScreen();

    void ShowPage(const std::string& pageId);
    void HideOtherPagesExcept(const std::string& pageId);

    void VisitChildren(const ChildVisitor& visit) const override;
    void Activate() override;
    void Deactivate() override;
    void Destroy() override;

    Event<Screen&> AttachedToScreen;
    Event<> DetachedFromScreen;
    /// Also for an id that no page has.
    Event<std::string> ScreenPageShown;

protected:
    void OnShow() override;
    void OnHide() override;
    void SubscribeToScreenSizeChange() override {}

private:
    std::vector<Ptr<GUIPage>> ListPages() const;
};

} // namespace Zemra::Zarar::ViewModels::GUI
