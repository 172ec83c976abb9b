#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Transform;
class UIAnchor;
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
    /// The height in pixels of the smallest text that a window shows whole where the part is drawn to fit it: a part
    /// that would draw its texts smaller there asks for a screen larger than the window, that scrolls.
    float ReadPixels = 12;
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
    /// Whether the part, in one of its arrangements, shows whole in what the window shows, within its bands, at a size
    /// that reads.
    bool FitsTheWindow(const Kelvo::UIRoot& root) const;

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    /// The least scale at which the smallest of the texts shown below it is drawn `pixels` high.
    float ReadableScale(const Kelvo::UIRoot& root, float pixels) const;
    /// An arrangement's box, grown by the pieces that grow where the arrangement is the one taken.
    Kelvo::Rect BoxOf(std::size_t arrangement) const;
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

/// Keeps the screen of a root that scrolls, the area that the menu is laid out on, no larger than the window where
/// every part shown fits the window at a size that reads, so that nothing of them is a scroll away; where one does not,
/// the screen has the fewest units that the screens were laid out for.
///
/// Where the window shows only a part of the screen, a resize brings the view back to where the learner left it in a
/// window of that size, while the same parts show; in a window that the learner has not scrolled, it shows the screen
/// from its start (its left and top edges) where the view would otherwise cut it on both sides, and keeps what is
/// selected in the part in front in view.
class ScreenRoom : public Kelvo::Component {
    OBJECT(ScreenRoom, Kelvo::Component)

public:
    /// The fewest units of the screen where a part does not fit the window.
    Kelvo::Vector2 FewestUnits;
    /// The least that a window shows, in units, for the screen to be no larger: a smaller one keeps `FewestUnits`.
    Kelvo::Vector2 LeastShown;

    /// The most window sizes whose places it keeps, those the window rested in last.
    static constexpr std::size_t MostPlaces = 16;

    void Apply();
    /// How many window sizes it keeps the view's place for.
    std::size_t GetPlacesKept() const { return _places.size(); }

protected:
    void OnEnable() override { Apply(); }
    void OnUpdate() override;

private:
    /// Where the view stood, in a window that showed `View` units of a screen whose reach was `Reach` units.
    struct Place {
        Kelvo::Vector2 View;
        Kelvo::Vector2 Reach;
        Kelvo::Vector2 Middle;
    };

    /// Follows a resize of the window with the view, and keeps the place of the view for each size meanwhile.
    void Settle(Kelvo::UIRoot& root);
    /// Brings what is selected in the part in front into view.
    void KeepTheSelectionInView(Kelvo::UIRoot& root) const;

    /// The parts shown when the places were kept; a change of them forgets the places.
    std::vector<Weak<ScreenFit>> _shown;
    std::vector<Place> _places;
    /// The window's size in pixels at the last frame, and the fewest units of the screen then; zero before the first.
    Kelvo::Vector4 _window;
    /// Frames after a resize in which the selection is still brought into view, as the layout settles.
    int _settlingFrames = 0;
};

/// Keeps its widget over the part of its screen that the window shows across, from the screen's foot to its top, for
/// the rows along a page's top and foot to be pinned to: they stay in the window where the screen is wider than the
/// window and scrolls across. Where the row is narrower than the heading needs beside its buttons, the heading takes a
/// row of its own below them, and the part below the heading moves down by that row.
class WindowFrame : public Kelvo::Component {
    OBJECT(WindowFrame, Kelvo::Component)

public:
    /// The heading, pinned to the frame across its top between the buttons.
    Weak<Kelvo::UIAnchor> Heading;
    /// The part below the heading.
    Weak<ScreenFit> Below;
    /// The least width of the frame, in its units, whose top row holds the heading between the buttons.
    float NarrowestRow = 0;
    /// The least width of a window, in the frame's units, that holds the rows' buttons side by side: a narrower one
    /// leaves the frame over the whole screen.
    float NarrowestFrame = 0;
    /// How far the heading moves down to its own row, and what it leaves at either side there.
    float RowHeight = 60;
    float Margin = 20;

    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void OnUpdate() override { Apply(); }

private:
    /// The heading's offsets and the inset of the part below as they were laid out beside the buttons.
    std::optional<std::pair<Kelvo::Vector2, Kelvo::Vector2>> _headingBeside;
    float _insetBeside = 0;
};

} // namespace Quintor::Portix::Menu::Scripts
