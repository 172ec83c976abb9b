#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Transform;
class UISwipePager;
} // namespace Kelvo

namespace Quintor::Portix::Menu::Scripts {

/// Keeps a part of a menu screen as large as the room that the window leaves it, up to a limit: the part is laid out
/// in one of a few arrangements of its pieces (side by side for a wide window, one above the other for a tall one),
/// the arrangement that shows it largest is taken, and the whole is scaled and moved into the room.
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
    std::vector<Arrangement> Arrangements;
    /// Pieces that grow with what they say or hold: the room is kept for their widgets as they stand.
    std::vector<Weak<Kelvo::Transform>> Growing;
    /// A pager whose pages make the part: its pages are kept far enough apart that the next one never shows at the
    /// edge of a wide window.
    Weak<Kelvo::UISwipePager> Pager;

    /// Takes up the window's shape now, rather than in the next frame.
    void Apply();
    /// The arrangement last taken; -1 before the first.
    int GetArrangement() const { return _arrangement; }

protected:
    void OnEnable() override { Apply(); }
    void OnUpdate() override { Apply(); }

private:
    int _arrangement = -1;
    /// The pager's spacing as it was laid out.
    float _pageWidth = 0;
};

} // namespace Quintor::Portix::Menu::Scripts
