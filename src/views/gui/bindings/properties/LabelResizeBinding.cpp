/*
 * Resizes and places a sprite whenever the text of its label changes. Bind listens to the label
 * itself instead of a bound path, and OnChange passes on to UpdateSize, which measures the text,
 * wraps it if it is too wide, fits the sprite and then tells the listeners. Both widgets are held
 * weakly, so either may be gone by the time of an update.
 */
#include "views/gui/bindings/properties/LabelResizeBinding.h"

#include "platform/math/Mathf.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "views/common/WexaEnumExtensions.h"

namespace Zemra::Zarar::Helpers::Ploma {

namespace {

/// Which part of the room that the text leaves in its box lies before the text, counted from the pivot's side: a
/// label wrapped to its most width and aligned to the other side (right to left, for one) prints its text there.
float ShiftOfText(const Kelvo::UILabel& label) {
    using enum Kelvo::TextAlignment;
    // Columns run from 0 at the left to 1 at the right. A left pivot with right alignment gives 1
    // - 0 = 1, a centre pivot with left alignment gives 0 - 0.5 = -0.5, and text that follows its
    // pivot gives 0.
    const auto columnOf = [](Kelvo::TextAlignment alignment) {
        return alignment == Left ? 0.f : alignment == Center ? 0.5f : 1.f;
    };
    const Kelvo::TextAlignment pivotSide = Kelvo::GetAlignmentAt(label.GetPivot());
    const Kelvo::TextAlignment alignment = label.GetAlignment();
    const bool followsPivot = alignment == Automatic || alignment == Justified;
    return columnOf(followsPivot ? pivotSide : alignment) - columnOf(pivotSide);
}

} // namespace

void LabelResizeBinding::Describe(TypeBuilder<LabelResizeBinding>& type) {
    type.Field("Label", &LabelResizeBinding::Label)
        .Field("MaxWidth", &LabelResizeBinding::MaxWidth)
        .Field("Offset", &LabelResizeBinding::Offset)
        .Field("Sprite", &LabelResizeBinding::Sprite);
}

void LabelResizeBinding::Hook(Kelvo::GameObject& object, const Callback& handler, bool isHooking,
                              bool includeInactive) {
    for (const Ptr<LabelResizeBinding> binding : object.GetComponentsInChildren<LabelResizeBinding>(includeInactive)) {
        // Removing the handler first keeps it subscribed once, even when the same handler is
        // hooked twice.
        binding->OnUpdateSize -= handler;
        if (isHooking) {
            binding->OnUpdateSize += handler;
        }
    }
}

void LabelResizeBinding::OnStart() {
    // The label is required from the start, while a missing sprite merely makes OnChange do
    // nothing.
    if (!Label) {
        throw Exception("You need to provide a UILabel for LabelResizeBinding on GameObject: '{0}'", GetName());
    }
    WexaBinding::OnStart();
}

void LabelResizeBinding::Bind() {
    if (const Ptr<Kelvo::UILabel> label = Label) {
        label->TextChanged += {this, &LabelResizeBinding::OnChange};
    }
}

void LabelResizeBinding::Unbind() {
    if (const Ptr<Kelvo::UILabel> label = Label) {
        label->TextChanged -= {this, &LabelResizeBinding::OnChange};
    }
}

void LabelResizeBinding::OnChange() {
    if (Sprite) {
        UpdateSize();
    }
}

void LabelResizeBinding::UpdateSize() {
    const Ptr<Kelvo::UILabel> label = Label;
    const Ptr<Kelvo::UISprite> sprite = Sprite;
    if (!label || !sprite) {
        return;
    }
    label->ProcessText();
    const float scaleX = label->GetTransform().GetLocalScale().x;
    // MaxWidth counts after scaling and the label's own width before it, so a MaxWidth of 300 at a
    // scale of 0.5 allows a label width of 600.
    const int limit = Kelvo::Mathf::RoundToInt(static_cast<float>(MaxWidth) / scaleX);
    if (label->GetWidth() > limit) {
        label->SetOverflow(Kelvo::TextOverflow::ResizeHeight);
        label->SetWidth(limit);
        // Wrapping changes the printed size, so the text is processed again before that size is
        // read below.
        label->ProcessText();
    }
    // The horizontal scale is applied to both axes, which takes the label to be scaled evenly.
    const Kelvo::Vector2 size = label->GetPrintedSize() * scaleX;
    const float boxWidth = scaleX * static_cast<float>(label->GetWidth());
    const float width = std::min(size.x, boxWidth) + Offset.x;
    sprite->SetDimensions(Kelvo::Mathf::RoundToInt(width), Kelvo::Mathf::RoundToInt(size.y + Offset.y));
    sprite->SetPivot(label->GetPivot());
    const Kelvo::Vector2 direction = Extensions::WexaEnumExtensions::ToVector2(label->GetPivot());
    // With a scale of 1, a box of 200, text of 120 and an Offset.x of 20, the sprite is 140 wide.
    // If the pivot is left and the text aligned right, it moves by the 80 units left free. Text
    // wider than its box gives no shift.
    const float shift = ShiftOfText(*label) * std::max(0.f, boxWidth - size.x);
    sprite->GetTransform().SetLocalPosition(
        {(direction.x * Offset.x * 0.5f) + shift, direction.y * Offset.y * 0.5f, 0});
    // Raised last, so that listeners find the sprite with its final size and position.
    OnUpdateSize();
}

void LabelResizeBinding::OnDestroy() {
    Unbind();
    OnUpdateSize.Clear();
}

} // namespace Zemra::Zarar::Helpers::Ploma
