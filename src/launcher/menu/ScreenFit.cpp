#include "launcher/menu/ScreenFit.h"

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "platform/widgets/core/UIRoot.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/layout/UIAnchor.h"
#include "platform/widgets/layout/UIFooter.h"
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

void ScreenRoom::Describe(TypeBuilder<ScreenRoom>& type) {
    type.Field("FewestUnits", &ScreenRoom::FewestUnits).Field("LeastShown", &ScreenRoom::LeastShown);
}

void WindowFrame::Describe(TypeBuilder<WindowFrame>& type) {
    type.Field("Heading", &WindowFrame::Heading)
        .Field("Below", &WindowFrame::Below)
        .Field("NarrowestRow", &WindowFrame::NarrowestRow)
        .Field("NarrowestFrame", &WindowFrame::NarrowestFrame)
        .Field("RowHeight", &WindowFrame::RowHeight)
        .Field("Margin", &WindowFrame::Margin);
}

void ScreenFit::OnEnable() {
    // The screen takes the size that the parts shown now need before the part is laid out on it.
    if (const Ptr<ScreenRoom> room = GetGameObject().GetComponentInParent<ScreenRoom>()) {
        room->Apply();
    }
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

float ScreenFit::ReadableScale(const Kelvo::UIRoot& root, float pixels) const {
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
    return std::min(1.0f, pixels / pixelsAtOwnSize);
}

Kelvo::Rect ScreenFit::BoxOf(std::size_t arrangement) const {
    Kelvo::Rect box = Arrangements.at(arrangement).Box;
    if (static_cast<int>(arrangement) != _arrangement) {
        return box;
    }
    for (const Weak<Kelvo::Transform>& piece : Growing) {
        if (piece && piece->GetGameObject().IsActiveInHierarchy()) {
            const Kelvo::Rect drawn = Kelvo::WidgetTools::ToRect(
                Kelvo::WidgetTools::CalculateRelativeWidgetBounds(GetTransform(), *piece, false));
            box = Kelvo::Rect::FromMinMax({std::min(box.x, drawn.x), std::min(box.y, drawn.y)},
                                          {std::max(box.Max().x, drawn.Max().x), std::max(box.Max().y, drawn.Max().y)});
        }
    }
    return box;
}

bool ScreenFit::FitsTheWindow(const Kelvo::UIRoot& root) const {
    const Kelvo::Vector2 view =
        root.GetViewRect().Size() - Kelvo::Vector2{LeftInset + RightInset, BottomInset + TopInset};
    const float readable = ReadableScale(root, SmallestTextPixels > 0 ? SmallestTextPixels : ReadPixels);
    for (std::size_t index = 0; index < Arrangements.size(); ++index) {
        const Kelvo::Vector2 size = BoxOf(index).Size() * std::min({readable, MaxScale, Arrangements[index].MaxScale});
        if (size.x <= view.x + 0.5f && size.y <= view.y + 0.5f) {
            return true;
        }
    }
    return Arrangements.empty();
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
    const float readable = SmallestTextPixels > 0 ? ReadableScale(*root, SmallestTextPixels) : 1;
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
    const Kelvo::Rect box = BoxOf(best);
    const float scale = std::max(scaleIn(box, largestOf(arrangement)), 0.01f);
    const Kelvo::Vector2 low = box.Min() * scale;
    const Kelvo::Vector2 high = box.Max() * scale;
    // A part that opens at the screen's top left, and fits a window narrower than the screen, lies in the middle of
    // what the window shows there, below the heading.
    const bool isAcrossTheWindow = OpensAtTheTop && view.x < room.width && high.x - low.x <= view.x;
    Kelvo::Rect place = room;
    // A dialog that fits the window lies in what the window shows, wherever the screen behind it has been scrolled.
    if (const Kelvo::Rect shown = root->GetViewRect(); IsOver && high.x - low.x <= view.x && high.y - low.y <= view.y) {
        place = Kelvo::Rect::FromMinMax(
            Kelvo::Vector2::Max(room.Min(), shown.Min() + Kelvo::Vector2{LeftInset, BottomInset}),
            Kelvo::Vector2::Min(room.Max(), shown.Max() - Kelvo::Vector2{RightInset, TopInset}));
    }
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

void ScreenRoom::Apply() {
    const Ptr<Kelvo::UIRoot> root = GetComponent<Kelvo::UIRoot>();
    if (!root || root->SmallestUnit <= 0) {
        return;
    }
    const std::vector<Ptr<ScreenFit>> parts = GetGameObject().GetComponentsInChildren<ScreenFit>();
    // Between one screen and the next, with nothing shown, the screen stays as it is.
    if (std::ranges::none_of(parts, [](const Ptr<ScreenFit>& part) { return part->IsEnabled(); })) {
        return;
    }
    const Kelvo::Vector2 view = root->GetViewRect().Size();
    const bool fits = view.x + 0.5f >= LeastShown.x && view.y + 0.5f >= LeastShown.y &&
                      std::ranges::all_of(parts, [&](const Ptr<ScreenFit>& part) {
                          return !part->IsEnabled() || part->FitsTheWindow(*root);
                      });
    const Kelvo::Vector2 fewest = fits ? Kelvo::Vector2::Zero : FewestUnits;
    if ((fewest - root->FewestUnits).SqrMagnitude() < 0.01f) {
        return;
    }
    root->FewestUnits = fewest;
    // What is laid out on the screen follows it within the frame.
    for (const Ptr<WindowFrame>& frame : GetGameObject().GetComponentsInChildren<WindowFrame>()) {
        frame->Apply();
    }
    for (const Ptr<ScreenFit>& part : parts) {
        part->Apply();
    }
}

void ScreenRoom::OnUpdate() {
    Apply();
    const Ptr<Kelvo::UIRoot> root = GetComponent<Kelvo::UIRoot>();
    if (!root || root->SmallestUnit <= 0) {
        return;
    }
    Settle(*root);
}

void ScreenRoom::Settle(Kelvo::UIRoot& root) {
    std::vector<Weak<ScreenFit>> shown;
    for (const Ptr<ScreenFit>& part : GetGameObject().GetComponentsInChildren<ScreenFit>()) {
        if (part->IsEnabled()) {
            shown.emplace_back(part.Get());
        }
    }
    if (!std::ranges::equal(shown, _shown, [](const Weak<ScreenFit>& one, const Weak<ScreenFit>& other) {
            return one.Get() == other.Get();
        })) {
        _shown = std::move(shown);
        _places.clear();
    }
    const Kelvo::Rect view = root.GetViewRect();
    const Kelvo::Rect reach = root.GetScrollRect();
    const auto place = std::ranges::find_if(_places, [&](const Place& kept) {
        return (kept.View - view.Size()).SqrMagnitude() < 0.25f && (kept.Reach - reach.Size()).SqrMagnitude() < 0.25f;
    });
    // The screen may take its new size a frame after the window's, once the parts have been laid out in it.
    const Kelvo::Vector4 window{static_cast<float>(Kelvo::Screen::GetWidth()),
                                static_cast<float>(Kelvo::Screen::GetHeight()), root.FewestUnits.x, root.FewestUnits.y};
    if (const Kelvo::Vector4 before = std::exchange(_window, window); window == before || before == Kelvo::Vector4{}) {
        if (_settlingFrames > 0) {
            --_settlingFrames;
            KeepTheSelectionInView(root);
        }
        // Where the view stands now, the learner's scrolling or the part's own coming into view.
        const Kelvo::Vector2 middle = root.GetViewRect().Center();
        if (place == _places.end()) {
            _places.push_back({view.Size(), reach.Size(), middle});
            // Of a long drag of the window's edge, the sizes it rested in last.
            if (_places.size() > MostPlaces) {
                _places.erase(_places.begin());
            }
        } else {
            place->Middle = middle;
            std::rotate(place, std::next(place), _places.end());
        }
        return;
    }
    _settlingFrames = 0;
    if (place != _places.end()) {
        root.ScrollBy(place->Middle - view.Center());
        return;
    }
    if (!root.IsScrolling()) {
        return;
    }
    // A view that the learner has not taken anywhere in a window of this size shows the screen from an edge, its
    // start where it would cut the screen on both sides: from its middle the learner cannot tell that there is more.
    const float slack = root.GetPixelSizeAdjustment() + 0.5f;
    const bool isCutAcross = view.x > reach.x + slack && view.Max().x < reach.Max().x - slack;
    const bool isCutUpAndDown = view.y > reach.y + slack && view.Max().y < reach.Max().y - slack;
    root.ScrollBy({isCutAcross ? reach.x - view.x : 0, isCutUpAndDown ? reach.Max().y - view.Max().y : 0});
    KeepTheSelectionInView(root);
    _settlingFrames = 2;
}

void ScreenRoom::KeepTheSelectionInView(Kelvo::UIRoot& root) const {
    const Ptr<GameObject> selected = Kelvo::UICamera::GetSelectedObject();
    if (!selected || !selected->IsActiveInHierarchy() ||
        selected->GetComponentInParent<Kelvo::UIRoot>().Get() != &root ||
        selected->GetComponentInParent<Kelvo::UIFooter>()) {
        return;
    }
    // Of a screen behind a dialog, the dialog is in front.
    const bool isADialogShown = std::ranges::any_of(
        _shown, [](const Weak<ScreenFit>& part) { return part && part->IsOver && part->IsEnabled(); });
    const bool isInFront = std::ranges::any_of(_shown, [&](const Weak<ScreenFit>& part) {
        return part && part->IsEnabled() && part->IsOver == isADialogShown &&
               selected->GetTransform().IsChildOf(part->GetTransform());
    });
    if (isInFront) {
        root.ScrollIntoView(Kelvo::WidgetTools::ToRect(
            Kelvo::WidgetTools::CalculateRelativeWidgetBounds(root.GetTransform(), selected->GetTransform(), false)));
    }
}

void WindowFrame::Apply() {
    const Ptr<Kelvo::UIRoot> root = GetGameObject().GetComponentInParent<Kelvo::UIRoot>();
    const Ptr<Kelvo::UIWidget> widget = GetComponent<Kelvo::UIWidget>();
    const Ptr<Kelvo::Transform> parent = GetTransform().GetParent();
    if (!root || !widget || !parent) {
        return;
    }
    // A window narrower than the rows need leaves them along the screen's edges, where the wheel brings them.
    const Kelvo::Rect screen = root->GetScreenRect();
    const Kelvo::Rect view = root->GetViewRect();
    const Kelvo::Rect shown = view.width + 0.5f < NarrowestFrame ? screen : view;
    const Kelvo::Rect frame = Kelvo::WidgetTools::ToRect(Kelvo::WidgetTools::TransformRect(
        Kelvo::Rect::FromMinMax({shown.x, screen.y}, {shown.Max().x, screen.Max().y}), root->GetTransform(), *parent));
    const int across = Kelvo::Mathf::CeilToInt(frame.width);
    const int high = Kelvo::Mathf::CeilToInt(frame.height);
    if (widget->GetWidth() != across || widget->GetHeight() != high) {
        widget->SetDimensions(across, high);
    }
    Kelvo::Transform& transform = GetTransform();
    if (transform.GetLocalPosition().XY() != frame.Center()) {
        transform.SetLocalPosition(Kelvo::Vector3::FromXY(frame.Center(), transform.GetLocalPosition().z));
    }
    const bool isHeadingBelow = frame.width < NarrowestRow;
    if (Heading) {
        if (!_headingBeside) {
            _headingBeside.emplace(Heading->OffsetMin, Heading->OffsetMax);
            _insetBeside = Below ? Below->TopInset : 0;
        }
        const auto& [low, high] = *_headingBeside;
        Heading->OffsetMin = isHeadingBelow ? Kelvo::Vector2{Margin, low.y - RowHeight} : low;
        Heading->OffsetMax = isHeadingBelow ? Kelvo::Vector2{-Margin, high.y - RowHeight} : high;
        if (Below) {
            Below->TopInset = _insetBeside + (isHeadingBelow ? RowHeight : 0);
        }
    }
    for (const Ptr<Kelvo::UIAnchor>& anchor : parent->GetGameObject().GetComponentsInChildren<Kelvo::UIAnchor>()) {
        if (anchor->Target.Get() == &transform) {
            anchor->Apply();
        }
    }
}

} // namespace Quintor::Portix::Menu::Scripts
