/*
 * Lays the active children of Content side by side and shifts Content so that the current
 * position, counted in pages, comes to its origin. A drag sets the position directly, and its
 * release picks a page through GoToPage. Updates then ease the position towards that page and
 * place everything anew. PageChangeFinished is raised on arrival, or at once where no slide is
 * wanted or possible.
 */
#include "platform/widgets/layout/UISwipePager.h"

#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/events/UICamera.h"

namespace Kelvo {

namespace {

/// In pages: how far a swipe must go, and how far it can pull beyond the first or the last.
constexpr float SwipeDistance = 0.15f;
constexpr float Overshoot = 0.1f;
constexpr float SlideSeconds = 0.08f;

void SetX(Transform& transform, float x) {
    if (transform.GetLocalPosition().x != x) {
        transform.SetLocalPosition(transform.GetLocalPosition().WithX(x));
    }
}

} // namespace

void UISwipePager::Describe(TypeBuilder<UISwipePager>& type) {
    type.Field("Content", &UISwipePager::Content)
        .Field("PageWidth", &UISwipePager::PageWidth)
        .Field("IsSwipeEnabled", &UISwipePager::IsSwipeEnabled)
        .Field("SkipsAnimation", &UISwipePager::SkipsAnimation)
        .Method("NextPage", &UISwipePager::NextPage)
        .Method("PreviousPage", &UISwipePager::PreviousPage);
}

std::vector<Ptr<Transform>> UISwipePager::GetPages() const {
    std::vector<Ptr<Transform>> pages = Content ? Content->GetChildren() : std::vector<Ptr<Transform>>();
    // Looks at the page's own switch, so the pages still count while a parent is switched off.
    std::erase_if(pages, [](Ptr<Transform> page) { return !page->GetGameObject().IsActiveSelf(); });
    return pages;
}

int UISwipePager::GetPageCount() const {
    return static_cast<int>(GetPages().size());
}

void UISwipePager::GoToPage(int page) {
    // With no pages the inner max gives 0, because clamp needs an upper bound that is not below
    // the lower one.
    _page = std::clamp(page, 0, std::max(GetPageCount() - 1, 0));
    _isChanging = !SkipsAnimation && IsActiveAndEnabled();
    if (!_isChanging) {
        _position = static_cast<float>(_page);
        Place();
        PageChangeFinished(_page);
    }
}

void UISwipePager::OnEnable() {
    UICamera::GetEvents().Pressed += {this, &UISwipePager::OnPressed};
    UICamera::GetEvents().Dragged += {this, &UISwipePager::OnDragged};
}

void UISwipePager::OnDisable() {
    UICamera::GetEvents().Pressed.RemoveAllOf(*this);
    UICamera::GetEvents().Dragged.RemoveAllOf(*this);
    // A drag cut short leaves the position between two pages; this lets it slide to rest once
    // updates run again.
    _isChanging |= _grip.has_value();
    _grip.reset();
}

void UISwipePager::OnPressed(GameObject& object, bool isPressed) {
    if (isPressed && IsSwipeEnabled && object.GetTransform().IsChildOf(GetTransform())) {
        _grip = UICamera::GetPointerOnPlane(GetTransform());
        _grippedPosition = _position;
    } else if (!isPressed && std::exchange(_grip, std::nullopt) && _position != _grippedPosition) {
        const float swipe = _position - _grippedPosition;
        // From page 2, a release at 2.2 goes to page 3 and one at 2.1 slides back to 2. A press
        // that moved nothing does not get here, so a plain click changes no page.
        GoToPage(std::abs(swipe) < SwipeDistance ? _page : _page + (swipe > 0 ? 1 : -1));
    }
}

void UISwipePager::OnDragged() {
    const std::optional<Vector2> pointer = UICamera::GetPointerOnPlane(GetTransform());
    if (_grip && pointer && PageWidth > 0) {
        const float last = static_cast<float>(GetPageCount() - 1);
        // Pulling 200 units to the left on pages 800 wide adds 0.25 to the position.
        _position = Mathf::Clamp(_grippedPosition + (_grip->x - pointer->x) / PageWidth, -Overshoot, last + Overshoot);
    }
}

void UISwipePager::OnUpdate() {
    // When pages have gone, GoToPage limits the index to the last one left.
    if (_page > 0 && _page >= GetPageCount()) {
        GoToPage(_page);
    }
    if (_isChanging && !_grip) {
        const auto target = static_cast<float>(_page);
        // The distance left shrinks by the same share in equal times, whatever the frame rate:
        // after 0.08 seconds about 37% remains.
        _position = Mathf::Lerp(target, _position, std::exp(-Time::GetUnscaledDeltaTime() / SlideSeconds));
        if (std::abs(target - _position) * PageWidth < 0.5f) {
            _position = target;
            _isChanging = false;
            // Raised after the flag is cleared, so that a handler can start the next change.
            PageChangeFinished(_page);
        }
    }
    Place();
}

void UISwipePager::Place() {
    float x = 0;
    for (const Ptr<Transform> page : GetPages()) {
        // The exchange hands out the present x and moves on to the next: 0, 800, 1600.
        SetX(*page, std::exchange(x, x + PageWidth));
    }
    if (Content) {
        SetX(*Content, -_position * PageWidth);
    }
}

} // namespace Kelvo
