#pragma once

#include "viewmodels/gui/widgets/GUIImage.h"

namespace Zemra::Zarar::ViewModels::GUI {

/// The container of the GUI tree. It makes its children from the model's, and takes them along through
/// activation, showing, hiding and destruction.
class GUIPanel : public GUIImage {
    OBJECT(GUIPanel, GUIImage)

public:
    static const Property<bool> ColliderProperty;
    static const Property<bool> IsFullScreenProperty;
    static const Property<bool> HiddenByFullScreenProperty;
    static const Property<std::string> ColliderBindingProperty;
    static const Property<bool> IsHiddenByMediaProperty;
    /// Its widgets do not move.
    static const Property<bool> IsStaticProperty;
    static const Property<Ref<BaseCollection<GUIBase>>> GUIChildrenProperty;

    void Init(Model::GUI::GUIPanelModel& model, Ptr<IViewModel> parent);

    bool GetCollider() const { return Get(ColliderProperty); }
    bool IsFullScreen() const { return Get(IsFullScreenProperty); }
    void SetIsFullScreen(bool value) { SetProtected(IsFullScreenProperty, value); }
    bool GetHiddenByFullScreen() const { return Get(HiddenByFullScreenProperty); }
    std::string GetColliderBinding() const { return Get(ColliderBindingProperty); }
    bool IsHiddenByMedia() const { return Get(IsHiddenByMediaProperty); }
    bool IsStatic() const { return Get(IsStaticProperty); }
    Ptr<BaseCollection<GUIBase>> GetGUIChildren() const { return Get(GUIChildrenProperty); }

    /// Asks the view to refresh itself when the panel is next visible; the view clears it.
    bool IsPanelViewDirty() const { return _isPanelViewDirty; }
    void SetIsPanelViewDirty(bool value) { _isPanelViewDirty = value; }
    Ptr<GUIScrollBar> GetScrollBar() const { return _scrollBar; }
    void SetScrollBar(Ptr<GUIScrollBar> value);

    /// Makes this panel and its sibling panels invisible, and then the sibling with that id visible.
    void ShowOtherPanel(const std::string& id);
    /// Sets `IsVisible` here and on every enclosing panel.
    void SetVisibleInHierarchy(bool isVisible);

    /// Every T below the panel in document order, pages and rows included. It does not look inside a T.
    template <class T>
    std::vector<Ptr<T>> FindChildrenRecursively() const {
        std::vector<Ptr<T>> found;
        VisitChildren([&found](GUIBase& child) {
            const Ptr<T> match = Cast<T>(child);
            if (match) {
                found.push_back(match);
            }
            return !match;
        });
        return found;
    }

    /// Answers whether the walk should look inside the child.
    using ChildVisitor = std::function<bool(GUIBase& child)>;
    virtual void VisitChildren(const ChildVisitor& visit) const;

    void Activate() override;
    void Deactivate() override;
    void Destroy() override;

protected:
    void OnLoad() override;
    void OnShow() override;
    void OnHide() override;
    virtual void SubscribeToScreenSizeChange();

private:
    void PlaceOnScreen();

    Ref<Core::Command> _showOtherPanelCommand;
    Weak<GUIScrollBar> _scrollBar;
    bool _isPanelViewDirty = false;
};

} // namespace Zemra::Zarar::ViewModels::GUI
