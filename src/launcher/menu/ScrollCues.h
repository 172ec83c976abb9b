#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Kelvo {
class BoxCollider;
class UIButton;
class UIRoot;
} // namespace Kelvo

namespace Quintor::Portix::Menu::Scripts {

/// Marks each edge of the window past which the menu goes on with a button that scrolls it most of a window that way:
/// the learner sees that there is more, and reaches it with the pointer alone. Nothing shows where the window holds
/// the whole menu, nor at an edge that the view has reached, nor while a dialog that the window holds is open.
class ScrollCues : public Kelvo::Component {
    OBJECT(ScrollCues, Kelvo::Component)

public:
    /// The cues at the left, right, top and foot of the window.
    Weak<Kelvo::UIButton> Left;
    Weak<Kelvo::UIButton> Right;
    Weak<Kelvo::UIButton> Up;
    Weak<Kelvo::UIButton> Down;
    /// What a cue leaves between itself and the window's edge, and the controls beside it, in the menu's units.
    float Margin = 6;
    /// How far apart the places along an edge lie that a cue tries, from the edge's middle outward, for one that covers
    /// no control.
    float Step = 16;

    /// Shows the cues that the view asks for, where it asks for them, now rather than in the next frame.
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override { Apply(); }

private:
    void OnLeft() { ScrollAWindow({-1, 0}); }
    void OnRight() { ScrollAWindow({1, 0}); }
    void OnUp() { ScrollAWindow({0, 1}); }
    void OnDown() { ScrollAWindow({0, -1}); }
    /// Listens to the cues' clicks, or stops.
    void Hook(bool isOn);
    void ScrollAWindow(Kelvo::Vector2 direction);
    /// Whether a dialog that the window holds is open, over a screen that the cues would scroll behind it.
    bool IsADialogInFront(const Kelvo::UIRoot& root) const;
    /// Where the controls that the window shows lie, in the root's space: a cue never covers one.
    std::vector<Kelvo::Rect> ControlsInView(const Kelvo::UIRoot& root);

    /// The colliders of the menu, found when the tree last changed, and the tree's version then.
    std::vector<Weak<Kelvo::BoxCollider>> _colliders;
    std::uint64_t _searched = 0;
};

} // namespace Quintor::Portix::Menu::Scripts
