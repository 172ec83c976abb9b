#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Transform;
class UIRoot;
class UISwipePager;
} // namespace Kelvo

namespace Quintor::Portix::Menu::Scripts {

/// Keeps a part of a menu screen as large as the room that the window leaves it, up to a limit: the part is laid out
/// in one of a few arrangements of its pieces (side by side for a wide window, one above the other for a tall one),
/// the arrangement that shows it largest is taken, and the whole is scaled and moved into the room. In a window that
/// shows only a part of the menu, the part comes into view as it opens.
class ScreenFit : public Kelvo::Component {
    OBJECT(ScreenFit, Kelvo::Component)

public:
    /// Where the pieces stand in one arrangement, in the part's own units, and the box that they fill there. A piece
    /// is named, and every piece of that name below the part stands there.
    struct Arrangement {
        Kelvo::Rect Box;
        std::vector<std::pair<std::string, Kelvo::Vector2>> Places;
        /// A limit of this arrangement's own, below the part's.
        float MaxScale = std::numeric_limits<float>::infinity();
    };

    /// The room is the screen less these bands, in the menu's units: left, bottom, right and top.
    float LeftInset = 20;
    float BottomInset = 20;
    float RightInset = 20;
    float TopInset = 20;
    float MaxScale = 1;
    /// Where it is more than 0, a part that does not fit the window at its own size is drawn smaller to fit it, down to
    /// the size at which its smallest text is drawn this many pixels high; at 0 it keeps its size and the window
    /// scrolls to it.
    float SmallestTextPixels = 0;
    std::vector<Arrangement> Arrangements;
    /// Pieces that grow with what they say or hold: the room is kept for their widgets as they stand.
    std::vector<Weak<Kelvo::Transform>> Growing;
    /// A pager whose pages make the part: its pages are kept far enough apart that the next one never shows at the
    /// edge of a wide window.
    Weak<Kelvo::UISwipePager> Pager;
    /// A dialog over a screen: as it closes, the view goes back to where the screen was shown before it opened.
    bool IsOver = false;
    /// The part lies below the heading and the buttons along the top of its screen: it opens with the view at the
    /// screen's top left corner.
    bool OpensAtTheTop = false;

    /// Takes up the window's shape now, rather than in the next frame.
    void Apply();
    /// The arrangement last taken; -1 before the first.
    int GetArrangement() const { return _arrangement; }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    /// The least scale at which the smallest of the texts shown below it is drawn `SmallestTextPixels` high.
    float ReadableScale(const Kelvo::UIRoot& root) const;
    /// Scrolls a window that shows a part of the menu to the part and the bands around it, their top left where they
    /// are larger than the window.
    void ComeIntoView(Kelvo::UIRoot& root, const Kelvo::Rect& box);

    int _arrangement = -1;
    /// Where the view was as the part, newly shown, opened, until it has been brought into view.
    std::optional<Kelvo::Vector2> _viewAtOpening;
    /// The middle of the view before the part came into view, and where it brought the view.
    std::optional<std::pair<Kelvo::Vector2, Kelvo::Vector2>> _viewMoved;
    /// The pager's spacing as it was laid out.
    float _pageWidth = 0;
};

} // namespace Quintor::Portix::Menu::Scripts
