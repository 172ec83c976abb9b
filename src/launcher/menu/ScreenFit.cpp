#include "launcher/menu/ScreenFit.h"

#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/layout/UISwipePager.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

/// How far a span must move to lie within a room, the scaled span being no wider than the room.
float MoveInto(float low, float high, float roomLow, float roomHigh) {
    if (low < roomLow) {
        return roomLow - low;
    }
    return high > roomHigh ? roomHigh - high : 0;
}

/// Puts every piece below `parent` that an arrangement names where the arrangement has it.
void Place(const Kelvo::Transform& parent, const ScreenFit::Arrangement& arrangement) {
    for (int index = 0; index < parent.GetChildCount(); ++index) {
        Kelvo::Transform& child = parent.GetChild(index);
        const auto named = std::ranges::find(arrangement.Places, child.GetGameObject().GetName(),
                                             &std::pair<std::string, Kelvo::Vector2>::first);
        if (named != arrangement.Places.end() && child.GetLocalPosition().XY() != named->second) {
            child.SetLocalPosition(Kelvo::Vector3::FromXY(named->second, child.GetLocalPosition().z));
        }
        Place(child, arrangement);
    }
}

} // namespace

void ScreenFit::Describe(TypeBuilder<ScreenFit>& type) {
    type.Field("Pager", &ScreenFit::Pager)
        .Field("LeftInset", &ScreenFit::LeftInset)
        .Field("BottomInset", &ScreenFit::BottomInset)
        .Field("RightInset", &ScreenFit::RightInset)
        .Field("TopInset", &ScreenFit::TopInset)
        .Field("MaxScale", &ScreenFit::MaxScale);
}

void ScreenFit::OnEnable() {
    Apply();
    // In the next frame, once what it shows has been filled in, unless the learner has scrolled meanwhile.
    if (const Ptr<Kelvo::UIRoot> root = GetGameObject().GetComponentInParent<Kelvo::UIRoot>()) {
        _viewAtOpening = root->GetViewRect().Center();
    }
}

void ScreenFit::OnUpdate() {
    Apply();
}

void ScreenFit::OnDisable() {
    const Ptr<Kelvo::UIRoot> root = GetGameObject().GetComponentInParent<Kelvo::UIRoot>();
    // Unless the learner has scrolled since.
    if (const auto moved = std::exchange(_viewMoved, std::nullopt);
        root && moved && (root->GetViewRect().Center() - moved->second).SqrMagnitude() < 1) {
        root->ScrollBy(moved->first - moved->second);
    }
}

float ScreenFit::ReadableScale(const Kelvo::UIRoot& root) const {
    const float ownScale = GetTransform().GetLossyScale().x;
    float smallest = std::numeric_limits<float>::infinity();
    for (const Ptr<Kelvo::UILabel>& label : GetGameObject().GetComponentsInChildren<Kelvo::UILabel>()) {
        if (!label->GetText().empty() && ownScale > 0) {
            const float relative = label->GetTransform().GetLossyScale().x / ownScale;
            smallest = std::min(smallest, label->GetLayout().GetFontSize() * relative);
        }
    }
    if (!std::isfinite(smallest) || smallest <= 0) {
        return 1;
    }
    // Units of the root to a pixel, and of this part to a unit of the root, as the part stands at its own size.
    const float rootPerPart = ownScale / std::max(root.GetTransform().GetLossyScale().x, 1e-6f) /
                              std::max(GetTransform().GetLocalScale().x, 1e-6f);
    const float pixelsAtOwnSize = smallest * rootPerPart / root.GetPixelSizeAdjustment();
    return std::min(1.0f, SmallestTextPixels / pixelsAtOwnSize);
}

void ScreenFit::ComeIntoView(Kelvo::UIRoot& root, const Kelvo::Rect& box) {
    Kelvo::Vector2 low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    Kelvo::Vector2 high = -low;
    const Kelvo::Transform& own = GetTransform();
    for (const Kelvo::Vector2 corner : {box.Min(), box.Max()}) {
        const Kelvo::Vector2 inRoot =
            root.GetTransform().InverseTransformPoint(own.TransformPoint(Kelvo::Vector3::FromXY(corner))).XY();
        low = Kelvo::Vector2::Min(low, inRoot);
        high = Kelvo::Vector2::Max(high, inRoot);
    }
    low -= Kelvo::Vector2{LeftInset, BottomInset};
    high += Kelvo::Vector2{RightInset, TopInset};
    if (OpensAtTheTop) {
        const Kelvo::Rect screen = root.GetScreenRect();
        low.x = screen.x;
        high.y = screen.Max().y;
    }
    const Kelvo::Vector2 before = root.GetViewRect().Center();
    root.ScrollIntoView(Kelvo::Rect::FromMinMax(low, high));
    if (IsOver) {
        _viewMoved.emplace(before, root.GetViewRect().Center());
    }
}

void ScreenFit::Apply() {
    const Ptr<Kelvo::UIRoot> root = GetGameObject().GetComponentInParent<Kelvo::UIRoot>();
    if (!root || Arrangements.empty()) {
        return;
    }
    const Kelvo::Rect screen = root->GetScreenRect();
    const Kelvo::Vector2 insets{LeftInset + RightInset, BottomInset + TopInset};
    const Kelvo::Rect room = Kelvo::Rect::FromMinMax(screen.Min() + Kelvo::Vector2{LeftInset, BottomInset},
                                                     screen.Max() - Kelvo::Vector2{RightInset, TopInset});
    // A window that shows a part of the screen keeps a part that fits it at its own size within the window's width
    // and height, rather than growing it into the screen beyond them.
    const Kelvo::Vector2 view = Kelvo::Vector2::Min(room.Size(), root->GetViewRect().Size() - insets);
    const float readable = SmallestTextPixels > 0 ? ReadableScale(*root) : 1;
    const auto scaleIn = [&](const Kelvo::Rect& box, float largest) {
        const Kelvo::Vector2 size = Kelvo::Vector2::Max(box.Size(), {1, 1});
        const float inScreen = std::min({largest, room.width / size.x, room.height / size.y});
        const float inView = std::min(view.x / size.x, view.y / size.y);
        return std::min(inScreen, std::max(inView, std::min({1.0f, inScreen, readable})));
    };
    const auto largestOf = [&](const Arrangement& arrangement) { return std::min(MaxScale, arrangement.MaxScale); };
    std::size_t best = 0;
    for (std::size_t index = 1; index < Arrangements.size(); ++index) {
        const Arrangement& other = Arrangements[index];
        const Arrangement& chosen = Arrangements[best];
        best = scaleIn(other.Box, largestOf(other)) > scaleIn(chosen.Box, largestOf(chosen)) ? index : best;
    }
    const Arrangement& arrangement = Arrangements[best];
    _arrangement = static_cast<int>(best);
    if (!arrangement.Places.empty()) {
        // Pieces come and go below (a page of cards for each six), so each frame finds them anew.
        Place(GetTransform(), arrangement);
    }
    // The part keeps its place where it fits there, so that the screen it was drawn for shows it as drawn, and moves
    // only as far as the room asks.
    Kelvo::Rect box = arrangement.Box;
    for (const Weak<Kelvo::Transform>& piece : Growing) {
        if (piece && piece->GetGameObject().IsActiveInHierarchy()) {
            const Kelvo::Rect drawn = Kelvo::WidgetTools::ToRect(
                Kelvo::WidgetTools::CalculateRelativeWidgetBounds(GetTransform(), *piece, false));
            box = Kelvo::Rect::FromMinMax({std::min(box.x, drawn.x), std::min(box.y, drawn.y)},
                                          {std::max(box.Max().x, drawn.Max().x), std::max(box.Max().y, drawn.Max().y)});
        }
    }
    const float scale = std::max(scaleIn(box, largestOf(arrangement)), 0.01f);
    const Kelvo::Vector2 low = box.Min() * scale;
    const Kelvo::Vector2 high = box.Max() * scale;
    // A part that opens at the screen's top left, and fits a window narrower than the screen, lies in the middle of
    // what the window shows there, below the heading.
    const bool isAcrossTheWindow = OpensAtTheTop && view.x < room.width && high.x - low.x <= view.x;
    Kelvo::Rect place = room;
    if (OpensAtTheTop && high.y - low.y <= view.y) {
        place = Kelvo::Rect::FromMinMax({place.x, room.Max().y - view.y}, place.Max());
    }
    const Kelvo::Vector2 position{
        isAcrossTheWindow ? room.x + (view.x - low.x - high.x) / 2 : MoveInto(low.x, high.x, place.x, place.Max().x),
        MoveInto(low.y, high.y, place.y, place.Max().y)};
    if (Pager) {
        // The design's own spacing, or more: a page's near edge lies beyond the screen's edge.
        _pageWidth = _pageWidth > 0 ? _pageWidth : Pager->PageWidth;
        const float beyondTheEdge = (screen.width / scale + box.width) / 2;
        Pager->PageWidth = std::max(_pageWidth, std::ceil(beyondTheEdge));
    }
    Kelvo::Transform& transform = GetTransform();
    if (!transform.GetLocalScale().Equals({scale, scale, 1})) {
        transform.SetLocalScale({scale, scale, 1});
    }
    if (transform.GetLocalPosition().XY() != position) {
        transform.SetLocalPosition(Kelvo::Vector3::FromXY(position, transform.GetLocalPosition().z));
    }
    if (const auto opening = std::exchange(_viewAtOpening, std::nullopt);
        opening && root->IsScrolling() && (root->GetViewRect().Center() - *opening).SqrMagnitude() < 1) {
        ComeIntoView(*root, box);
    }
}

} // namespace Quintor::Portix::Menu::Scripts
