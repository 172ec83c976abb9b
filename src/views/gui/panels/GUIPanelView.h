#pragma once

#include "views/gui/widgets/GUIImageView.h"

namespace Zemra::Zarar::Views {

/// The base of the views that hold others. Its widgets are drawn by a panel of their own, which clips and scrolls
/// once a scroll bar names it.
class GUIPanelView : public GUI::GUIImageView {
    PLAIN_OBJECT(GUIPanelView, GUI::GUIImageView)

public:
    /// The centre and the size of the rectangle with that pivot.
    static Kelvo::Vector4 CalculateClipRegion(Kelvo::Pivot pivot, Kelvo::Vector2 size);

    ViewModels::GUI::GUIPanel& GetViewModel() const;
    /// Null for a view that shows without one.
    Ptr<Kelvo::UIPanel> GetUIPanel() const { return _uiPanel; }
    Ptr<Kelvo::UIScrollView> GetUIScrollView() const { return _uiScrollView; }

    /// A bar that is not given stays as it is, so two calls can give the panel both.
    void SetupScrollBar(Model::Enums::Clipping clipping, Model::Enums::ScrollBarShowCondition showCondition,
                        Ptr<Kelvo::UIProgressBar> horizontalScrollBar, Ptr<Kelvo::UIProgressBar> verticalScrollBar);
    void UpdateScrollbars() const;
    /// Lays out the labels, tables and documents below the panel again.
    void Refresh() const;

protected:
    static void EnsureScrollViewOnButtons(const ViewModels::GUI::GUIPanel& panel, Kelvo::UIScrollView& scrollView);

    virtual bool UsesPanel() const { return true; }
    virtual void EnsureScrollViewOnChildren(Kelvo::UIScrollView& scrollView);
    /// Anything but a binding string is ignored.
    virtual void UpdateColliderBinding(const std::string& value);

    void OnShow() override;
    void UpdateDepth() override;
    void UpdateAlign(Kelvo::Pivot pivot) override;
    /// The drag-scroll catcher, which lies beside the panel, takes the wheel and drags only while the panel shows.
    void SetGameObjectVisible(bool isVisible) override;

    /// The object beside the panel whose collider catches drags and the wheel between the widgets, or null.
    Ptr<Kelvo::GameObject> GetDragScrollObject() const { return _dragScrollGameObject; }

private:
    void CreateScrollView(Model::Enums::ScrollBarShowCondition showCondition,
                          Ptr<Kelvo::UIProgressBar> horizontalScrollBar, Ptr<Kelvo::UIProgressBar> verticalScrollBar);
    void CreateDragScroll();
    void UpdateUIPanelDepth();
    void RefreshWhenDirty();

    Weak<Kelvo::UIPanel> _uiPanel;
    Weak<Kelvo::UIScrollView> _uiScrollView;
    Weak<Kelvo::GameObject> _dragScrollGameObject;
};

/// A page of a GUI screen. While it is invisible, nothing on it takes clicks.
class GUIPageView : public GUIPanelView {
    PLAIN_OBJECT(GUIPageView, GUIPanelView)

protected:
    bool UsesPanel() const override { return false; }
    void OnShow() override;

private:
    void IsVisibleChangedHandler(bool isVisible);
};

/// The pattern of a table's rows. It is built like any panel, and then put out of sight.
class GUIItemTemplateView : public GUIPanelView {
    PLAIN_OBJECT(GUIItemTemplateView, GUIPanelView)

public:
    void Init(ViewModels::GUI::GUIItemTemplate& viewModel, Ptr<IView> parent);

protected:
    bool UsesPanel() const override { return false; }
    void OnShow() override;

private:
    void ShowDoneHandler();
};

} // namespace Zemra::Zarar::Views
