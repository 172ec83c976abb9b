/*
 * Builds a drop-down list out of widgets when it opens and destroys it when it closes. `Open`
 * makes a panel at the control's edge, and in it a background, a scroll view with labels and rows
 * and, for too many items, a scroll bar. A click on a row closes the list and then goes through
 * `SetValue`, as the arrow keys do. `_list` tells whether the list is open, and `_labels` runs
 * parallel to `Items`, so a row's index serves for both while the list is open. `OnUpdate` closes
 * it once the selection leaves the control.
 */
#include "platform/widgets/controls/UIPopupList.h"

#include "platform/physics/Collider.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/events/Dragging.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/events/UIEventListener.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "platform/widgets/text/Font.h"

namespace Kelvo {

namespace {

/// An open list lies this far over the panel of its control, and a little nearer.
constexpr int DepthAboveControl = 1000;
constexpr float Lift = 2;

// `topLeft` is in the parent's space with y pointing up, so whatever lies further down a list has
// a more negative y.
void Place(UIWidget& widget, Vector2 topLeft, Vector2 size) {
    widget.SetPivot(Pivot::TopLeft);
    widget.SetDimensions(Mathf::RoundToInt(size.x), Mathf::RoundToInt(size.y));
    widget.GetTransform().SetLocalPosition(Vector3::FromXY(topLeft));
}

} // namespace

void UIPopupList::Describe(TypeBuilder<UIPopupList>& type) {
    // `Value` is bound to the field itself and not to `SetValue`, so writing it this way neither
    // raises `Changed` nor touches the caption.
    type.Field("Items", &UIPopupList::Items)
        .Field("Caption", &UIPopupList::Caption)
        .Field("Atlas", &UIPopupList::Atlas)
        .Field("BackgroundSprite", &UIPopupList::BackgroundSprite)
        .Field("HighlightSprite", &UIPopupList::HighlightSprite)
        .Field("ScrollBarBackgroundSprite", &UIPopupList::ScrollBarBackgroundSprite)
        .Field("ScrollBarForegroundSprite", &UIPopupList::ScrollBarForegroundSprite)
        .Field("Font", &UIPopupList::ItemFont)
        .Field("FontSize", &UIPopupList::FontSize)
        .Field("Alignment", &UIPopupList::Alignment)
        .Field("Padding", &UIPopupList::Padding)
        .Field("BackgroundColor", &UIPopupList::BackgroundColor)
        .Field("TextColor", &UIPopupList::TextColor)
        .Field("HighlightedTextColor", &UIPopupList::HighlightedTextColor)
        .Field("HighlightColor", &UIPopupList::HighlightColor)
        .Field("MaxVisibleItems", &UIPopupList::MaxVisibleItems)
        .Field("ScrollBarWidth", &UIPopupList::ScrollBarWidth)
        .Field("Value", &UIPopupList::_value)
        .Method("OnClick", &UIPopupList::OnClick)
        .Method("OnKey", &UIPopupList::OnKey);
}

void UIPopupList::SetValue(std::string value) {
    // Choosing the current value again ends here and raises nothing.
    if (value == _value) {
        return;
    }
    _value = std::move(value);
    if (Caption) {
        Caption->SetText(_value);
    }
    // Raised last, so that a handler finds both the value and the caption up to date.
    Changed();
}

void UIPopupList::OnClick() {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

// The arrows stop at the ends: on the last of three items `Items.end() - current` is 1 and Down
// does nothing. For a value that is not an item `current` is the end, so Up goes to the last item
// and Down does nothing.
void UIPopupList::OnKey(KeyCode key) {
    const auto current = std::ranges::find(Items, _value);
    if (key == KeyCode::Escape) {
        Close();
    } else if (IsEnabled() && key == KeyCode::UpArrow && current != Items.begin()) {
        SetValue(*std::prev(current));
    } else if (IsEnabled() && key == KeyCode::DownArrow && Items.end() - current > 1) {
        SetValue(*std::next(current));
    }
    // Tested afresh, since Escape or a handler of `Changed` may have closed the list by now.
    if (IsOpen()) {
        Highlight(static_cast<std::size_t>(std::ranges::find(Items, _value) - Items.begin()));
    }
}

void UIPopupList::OnUpdate() {
    if (!IsOpen()) {
        return;
    }
    const Ptr<GameObject> selected = UICamera::GetSelectedObject();
    const bool isHidden = !_list->GetComponent<UIPanel>()->IsEnabled();
    // The list hangs below the control, so a selected object inside the list still counts as part
    // of the control and keeps it open.
    if (isHidden || !selected || !selected->GetTransform().IsChildOf(GetTransform())) {
        Close();
    }
}

float UIPopupList::GetRowHeight() const {
    const auto fontSize = static_cast<float>(FontSize);
    const float letters = std::ceil(fontSize * (TextLayout::Ascent + TextLayout::Descent));
    // The label begins `Padding.y` below the top of the row. The second term wins once the letters
    // need more than `FontSize + Padding.y`, which is 20 with the default sizes.
    return std::max(fontSize + Padding.y * 2, Padding.y + letters);
}

// Measured in the control's own space: its widgets if it has any, else its box collider, else an
// empty rectangle at the origin.
Rect UIPopupList::GetControlRect() const {
    if (const auto bounds = WidgetTools::FindWidgetBounds(GetTransform(), GetTransform())) {
        return WidgetTools::ToRect(*bounds);
    }
    const Ptr<BoxCollider> box = GetComponent<BoxCollider>();
    return box ? WidgetTools::ToRect({box->GetCenter(), box->GetSize()}) : Rect{};
}

void UIPopupList::Open() {
    if (IsOpen() || Items.empty() || !IsActiveAndEnabled()) {
        return;
    }
    // `OnUpdate` closes a list whose control is not selected, so the control takes the selection
    // first.
    UICamera::SetSelectedObject(GetGameObject());
    // Measured before the list is added, since the list becomes a child of the control and its
    // widgets would count as well.
    const Rect control = GetControlRect();
    const Ptr<UIPanel> outer = UIPanel::Find(GetGameObject());
    auto& panel = WidgetTools::AddChild<UIPanel>(GetGameObject(), "Drop-down List");
    panel.SetDepth((outer ? outer->GetDepth() : 0) + DepthAboveControl);
    // Otherwise a clipping panel around the control would cut the list off at its edge.
    panel.IgnoresOuterClipping = true;
    panel.GetTransform().SetLocalPosition(Vector3::FromXY(control.Min(), -Lift));
    _list = panel.GetGameObject();

    auto& scrollView = WidgetTools::AddChild<UIScrollView>(*_list, "Items");
    GameObject& rows = scrollView.GetGameObject();
    const int count = static_cast<int>(Items.size());
    const bool scrolls = MaxVisibleItems > 0 && count > MaxVisibleItems;
    const float barWidth = scrolls ? static_cast<float>(ScrollBarWidth) : 0;
    // `AddLabels` has to run first, because the widest text helps to decide the size. With a
    // control 120 wide, a widest label of 130, padding of 8 and a bar of 8, the list is 130 + 16 +
    // 8 = 154 wide.
    const Vector2 size{std::max(control.width, AddLabels(rows) + barWidth),
                       GetRowHeight() * static_cast<float>(scrolls ? MaxVisibleItems : count)};
    Place(AddSprite(*_list, "Background", BackgroundSprite, BackgroundColor, 0), Vector2::Zero, size);
    // The list grows downward from its origin, so to open upward the origin goes one list height
    // above the control's top edge, and the last visible row ends at that edge.
    if (OpensUpward) {
        panel.GetTransform().SetLocalPosition(Vector3::FromXY({control.Min().x, control.Max().y + size.y}, -Lift));
    }

    UIPanel& window = scrollView.GetPanel();
    window.SetDepth(panel.GetDepth() + 1);
    window.Clipping = PanelClipping::SoftClip;
    window.ClipSoftness = Vector2::Zero;
    // The clip region is a centre and a size; with the origin at the top left the centre lies half
    // the height below it.
    window.BaseClipRegion = {size.x / 2, -size.y / 2, size.x, size.y};
    _highlight = AddSprite(rows, "Highlight", HighlightSprite, HighlightColor, 0);
    Place(*_highlight, Vector2::Zero, {size.x - barWidth, GetRowHeight()});
    for (std::size_t index = 0; index < Items.size(); ++index) {
        AddRow(rows, index, size.x - barWidth);
    }

    // For a value that is not among the items this equals `Items.size()`, which `Highlight` takes
    // as no row.
    const auto chosen = static_cast<std::size_t>(std::ranges::find(Items, _value) - Items.begin());
    Highlight(chosen);
    if (scrolls) {
        AddScrollBar(scrollView, size);
        scrollView.CheckScrollbars();
        // Puts the chosen row near the middle: of 20 items with 5 visible, item 10 gives first row
        // 10 - 2 = 8 and a drag amount of 8 / 15. The remainder turns a value that was not found
        // into row 0. The divisor is at least 1, since `scrolls` requires more items than fit.
        const int firstRow = static_cast<int>(chosen % Items.size()) - MaxVisibleItems / 2;
        scrollView.SetDragAmount({0, static_cast<float>(firstRow) / static_cast<float>(count - MaxVisibleItems)});
    }
}

void UIPopupList::Close() {
    _labels.clear();
    // `_list` is emptied before the object is destroyed, so `IsOpen` is false from here on and a
    // second call finds nothing to do.
    if (const Ptr<GameObject> list = std::exchange(_list, nullptr)) {
        list->Destroy();
    }
}

UISprite& UIPopupList::AddSprite(GameObject& parent, std::string name, const std::string& sprite, Color color,
                                 int depth) const {
    auto& widget = WidgetTools::AddChild<UISprite>(parent, std::move(name));
    if (Atlas && !sprite.empty()) {
        widget.SetAtlas(Atlas);
        widget.SetSpriteName(sprite);
    } else {
        widget.SetBuiltInSprite(BuiltInSprites::Rounded);
    }
    widget.SetColor(color);
    widget.SetDepth(depth);
    return widget;
}

float UIPopupList::AddLabels(GameObject& rows) {
    int widest = 0;
    for (const std::string& item : Items) {
        auto& label = WidgetTools::AddChild<UILabel>(rows, "Label");
        label.SetFont(ItemFont);
        label.SetFontSize(FontSize);
        label.SetAlignment(Alignment);
        // Lets the label take the width of its text, which is what is measured here; `AddRow`
        // later gives it a fixed box.
        label.SetOverflow(TextOverflow::ResizeFreely);
        label.SetDepth(1);
        label.SetText(item);
        widest = std::max(widest, label.GetWidth());
        _labels.emplace_back(label);
    }
    return static_cast<float>(widest) + Padding.x * 2;
}

void UIPopupList::AddRow(GameObject& rows, std::size_t index, float width) {
    const Vector2 topLeft{0, -GetRowHeight() * static_cast<float>(index)};
    // Relies on `AddLabels` having filled `_labels` in the order of `Items`.
    UILabel& label = *_labels[index];
    label.SetOverflow(TextOverflow::ClampContent);
    Place(label, topLeft + Vector2{Padding.x, -Padding.y},
          {std::ceil(width - Padding.x * 2), static_cast<float>(FontSize)});

    auto& row = WidgetTools::AddChild<UIWidget>(rows, Format("Item {0}", index));
    Place(row, topLeft, {width, GetRowHeight()});
    WidgetTools::AddWidgetCollider(row.GetGameObject());
    row.GetGameObject().AddComponent<UIDragScrollView>();

    UIEventListener& listener = UIEventListener::Get(row.GetGameObject());
    listener.Hovered += {this, [this, index](GameObject&, bool isOver) {
                             // Leaving a row changes nothing, so the last row under the pointer
                             // stays highlighted. `Highlight` uses widgets of the list and so
                             // needs it open.
                             if (isOver && IsOpen()) {
                                 Highlight(index);
                             }
                         }};
    // The row keeps a copy of its item, so a later change to `Items` does not alter what it
    // chooses. The list closes first, and a handler of `Changed` finds it closed.
    listener.Clicked += {this, [this, item = Items[index]] {
                             Close();
                             SetValue(item);
                         }};
}

void UIPopupList::AddScrollBar(UIScrollView& scrollView, Vector2 listSize) {
    // The bar is a child of the list and not of the scroll view, so it stays in place while the
    // rows move.
    auto& bar = WidgetTools::AddChild<UIScrollBar>(*_list, "Scroll Bar");
    const auto width = static_cast<float>(ScrollBarWidth);
    const auto addPart = [&](std::string name, const std::string& sprite, float plainGray, int depth) -> UIWidget& {
        // A sprite from the atlas keeps its own colours under white; the plain shape gets a gray
        // that tells the handle from the track.
        const Color color = Atlas && !sprite.empty() ? Color::White : Color{plainGray, plainGray, plainGray};
        UISprite& part = AddSprite(bar.GetGameObject(), std::move(name), sprite, color, depth);
        Place(part, {listSize.x - width, 0}, {width, listSize.y});
        WidgetTools::AddWidgetCollider(part.GetGameObject());
        return part;
    };
    bar.Background = addPart("Track", ScrollBarBackgroundSprite, 0.9f, 1);
    bar.Foreground = addPart("Handle", ScrollBarForegroundSprite, 0.6f, 2);
    bar.FillDirection = BarDirection::TopToBottom;
    scrollView.SetVerticalScrollBar(bar);
}

void UIPopupList::Highlight(std::size_t index) {
    // An index past the last label hides the highlight, and the loop below then gives each label
    // the plain colour.
    _highlight->SetEnabled(index < _labels.size());
    _highlight->GetTransform().SetLocalPosition({0, -GetRowHeight() * static_cast<float>(index), 0});
    for (std::size_t row = 0; row < _labels.size(); ++row) {
        _labels[row]->SetColor(row == index ? HighlightedTextColor : TextColor);
    }
}

} // namespace Kelvo
