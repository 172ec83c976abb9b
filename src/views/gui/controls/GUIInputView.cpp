/*
 * Turns a label into a text field and keeps the typed text and the view model's text equal; both
 * directions compare before they write, which ends the round trip. The widgets are built once, on
 * the first show that has a game object. A multiline field also moves its label into a clipped
 * scroll view with a scroll bar. There the caret's height is kept as a pending value until the bar
 * can be moved to it.
 */
#include "views/gui/controls/GUIInputView.h"

#include "core/bindings/Binding.h"
#include "core/bindings/BindingHelper.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Text.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/events/UIEventListener.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/layout/UIScrollView.h"
#include "viewmodels/gui/controls/GUIInput.h"
#include "viewmodels/scene/screens/GUIBase.h"
#include "views/common/JvdModelExtensions.h"
#include "views/gui/bindings/properties/WexaImageBinding.h"
#include "views/gui/helpers/UIScrollWheelView.h"

namespace Zemra::Zarar::Views::GUI {

using Helpers::Extensions::JvdModelExtensions::ToKelvoColor;
using ViewModels::GUI::GUIInput;

namespace {

// Shared by SetupScrollView and OnScrollBarChanged, so that a reset puts the clip back exactly
// where it started.
constexpr Kelvo::Vector2 ScrollClipOffset{0, 2};

} // namespace

GUIInput& GUIInputView::GetViewModel() const {
    return CastOrThrow<GUIInput>(GetViewable());
}

// Multiline needs both scroll bar images. With either one empty the field is built as a single
// line, whatever GetMultiline says.
bool GUIInputView::IsMultiline() const {
    const GUIInput& input = GetViewModel();
    return input.GetMultiline() && !input.GetFgScrollBarImageSrc().empty() && !input.GetBgScrollBarImageSrc().empty();
}

// The collider, the input and the wheel handler have to share one object, so the setup code asks
// here for it: the image's object if there is one, else the view's own.
Kelvo::GameObject& GUIInputView::GetFieldObject() {
    const Ptr<Kelvo::GameObject> image = GetImageObject();
    return image ? *image : *GetGameObject();
}

void GUIInputView::OnShow() {
    Super::OnShow();
    // The setup adds event handlers and reparents the label, so a second run would have the
    // handlers called twice; a live widget means that it is done.
    if (GetGameObject() && !_widget) {
        SetupWidgets();
    }
    // What is typed goes into the view model wherever the input is, so the field follows the text there too.
    if (TakesTextOnce()) {
        Follow(GUIInput::TextProperty, {this, [this] { UpdateWidgetText(); }});
    }
}

void GUIInputView::SetupWidgets() {
    Kelvo::GameObject& field = GetFieldObject();
    if (GetImageObject()) {
        if (const Ptr<Kelvo::UISprite> sprite = field.GetComponent<Kelvo::UISprite>()) {
            // White leaves the image in its own colours, because the view model's colour belongs
            // to the text here. UpdateColor restores it for the same reason.
            sprite->SetColor(Kelvo::Color::White);
        }
    } else {
        // Without an image this is the widget that UpdateSize looks for.
        field.GetOrAddComponent<Kelvo::UIWidget>();
    }
    Kelvo::BoxCollider& collider = field.GetOrAddComponent<Kelvo::BoxCollider>();
    const Model::Vector2 size = GetViewModel().GetSize();
    // The origin is the top left corner with Y upwards: a field of 200 by 40 has its centre at
    // (100, -20).
    collider.SetCenter({size.X * 0.5f, -size.Y * 0.5f, 0});
    collider.SetSize({size.X, size.Y, 0});

    Kelvo::UIInput& input = field.GetOrAddComponent<Kelvo::UIInput>();
    _widget = input;
    const Ptr<Kelvo::UILabel> label = GetLabelWidget();
    // What is typed is shown as it stands: a "<" or a "[" is no markup here.
    label->SetHasMarkup(false);
    input.SetLabel(label);
    input.SetValue(GetViewModel().GetText());
    input.SetCursorPosition(0);
    input.ActiveTextColor = ToKelvoColor(GetViewModel().GetColor());
    input.CaretColor = ToKelvoColor(GetViewModel().GetColor());
    // Attached after the first text and caret position are set, so that filling the field does not
    // come back as typing.
    input.CaretMoved += {this, &GUIInputView::OnCaretPositionUpdated};
    input.Changed += {this, &GUIInputView::OnTextChanged};

    if (!IsMultiline()) {
        label->SetOverflow(Kelvo::TextOverflow::ResizeFreely);
        input.OnReturnKey = Kelvo::ReturnKeyAction::Submit;
        return;
    }
    // The width stays fixed and the height grows with the lines. UpdateScrollBarValueBasedOnCaret
    // relies on that height to tell whether the text overflows.
    label->SetOverflow(Kelvo::TextOverflow::ResizeHeight);
    input.OnReturnKey = Kelvo::ReturnKeyAction::NewLine;
    SetupScrollView();
}

void GUIInputView::SetupScrollView() {
    Kelvo::GameObject& scrollObject = CreateWidgetObject("_scrollView");
    // The label has to sit under the panel's object to be clipped and scrolled by it.
    GetLabelObject().GetTransform().SetParent(&scrollObject.GetTransform(), false);
    Kelvo::UIScrollView& scrollView = scrollObject.GetOrAddComponent<Kelvo::UIScrollView>();
    scrollView.Movement = Kelvo::ScrollMovement::Vertical;
    scrollView.Effect = Kelvo::DragEffect::Momentum;
    scrollView.ScrollWheelFactor = 0.035f;

    Kelvo::UIPanel& panel = scrollView.GetPanel();
    _scrollViewPanel = panel;
    const Model::Vector2 size = GetViewModel().GetSize();
    panel.SetDepth(GetViewModel().GetDepth() + 1);
    panel.Clipping = Kelvo::PanelClipping::SoftClip;
    // The region is given as centre and size, and is centred on the left edge, hence the double
    // width. A field of 300 by 100 gives (0, -50, 600, 100), which spans -300 to 300 across and so
    // reaches the field's right edge.
    panel.BaseClipRegion = {0, -size.Y * 0.5f, size.X * 2, size.Y};
    scrollObject.GetTransform().SetLocalPosition(Kelvo::Vector3::Zero);
    panel.ClipOffset = ScrollClipOffset;
    scrollView.VerticalScrollBarAlphaChanged += {this, &GUIInputView::OnScrollBarChanged};
    SetupScrollBar(scrollView);

    Kelvo::GameObject& wheelObject = GetFieldObject();
    // The wheel handler goes on the field's object because that one carries the collider under the
    // pointer.
    wheelObject.GetOrAddComponent<Components::UIScrollWheelView>().SetScrollView(scrollView);
}

void GUIInputView::SetupScrollBar(Kelvo::UIScrollView& scrollView) {
    const GUIInput& input = GetViewModel();
    Kelvo::UISprite& foreground =
        CreateScrollBarSprite("_foregroundScroll", input.GetFgScrollBarImageSrc(), input.GetFgScrollBarColor());
    // The moving part lies one above its track; UpdateDepth keeps the same two steps.
    foreground.SetDepth(input.GetDepth() + 2);
    Kelvo::UISprite& background =
        CreateScrollBarSprite("_backgroundScroll", input.GetBgScrollBarImageSrc(), input.GetBgScrollBarColor());
    background.SetDepth(input.GetDepth() + 1);
    _foregroundSprite = foreground;
    _backgroundSprite = background;

    Kelvo::GameObject& barObject = CreateWidgetObject("_scrollBar");
    foreground.GetTransform().SetParent(&barObject.GetTransform(), false);
    background.GetTransform().SetParent(&barObject.GetTransform(), false);
    Kelvo::UIScrollBar& bar = barObject.GetOrAddComponent<Kelvo::UIScrollBar>();
    _scrollBar = bar;
    bar.Foreground = foreground;
    bar.Background = background;
    bar.FillDirection = Kelvo::BarDirection::TopToBottom;
    // Set before the handler is attached, so the starting value does not call OnScrollBarChanged.
    bar.SetValue(0);
    bar.Changed += {this, &GUIInputView::OnScrollBarChanged};
    scrollView.SetVerticalScrollBar(bar);
    // The sprites hang from their top right corner, so the bar's own width is added: a field 300
    // wide with a bar of 12 puts it at 312, and it covers 300 to 312, just outside the field.
    barObject.GetTransform().SetLocalPosition({input.GetSize().X + input.GetBgScrollBarSize().X, 0, 0});
}

Kelvo::UISprite& GUIInputView::CreateScrollBarSprite(std::string name, const std::string& imageSource,
                                                     Model::Color color) {
    Kelvo::GameObject& object = CreateWidgetObject(std::move(name));
    SetScrollBarImageSource(object.GetOrAddComponent<Kelvo::UISprite>(), imageSource);
    Kelvo::UISprite& sprite = *object.GetComponent<Kelvo::UISprite>();
    sprite.SetPivot(Kelvo::Pivot::TopRight);
    sprite.SetSpriteType(Kelvo::SpriteType::Sliced);
    sprite.SetColor(ToKelvoColor(color));
    sprite.AutoResizeBoxCollider = true;
    object.GetOrAddComponent<Kelvo::BoxCollider>();
    // Both parts start at the background's size, the foreground included.
    const Model::Vector2 size = GetViewModel().GetBgScrollBarSize();
    sprite.SetDimensions(static_cast<int>(size.X), static_cast<int>(size.Y));
    Kelvo::UIEventListener::Get(object);
    object.GetTransform().SetLocalPosition(Kelvo::Vector3::Zero);
    return sprite;
}

// The value is either a sprite name or a binding expression. For a binding, the current value is
// read just for the check below, and the path goes to a WexaImageBinding on the sprite's object; a
// plain name is set directly. A binding that cannot be made counts as an empty name.
void GUIInputView::SetScrollBarImageSource(Kelvo::UISprite& sprite, const std::string& value) {
    std::string path = value;
    std::string name = value;
    const bool isBinding = Helpers::Ploma::BindingHelper::IsBindingExpression(value);
    if (isBinding) {
        path = Helpers::Ploma::BindingHelper::GetBindingPath(value);
        const Ref<Core::MarkupExtensions::Bindings::Binding> binding =
            GetEngineRoot().GetMarkupExtensionFactory()->CreateBindingFromPath(GetEngineRoot().GetGUIRoot(), path);
        name = binding ? ToText(binding->GetValue()) : std::string();
    }
    if (path.empty()) {
        return;
    }
    // The path is judged by its wording as well as the name by its form: "Item.ImageUrl" is
    // refused whatever it holds at the moment.
    if (Text::ToLower(path).find("url") != std::string::npos ||
        Helpers::Extensions::StringExtensions::IsRemoteImage(name)) {
        throw ElementException(this, "Cannot load image from URL for scrollbar fg and bg.");
    }
    if (const Ptr<Kelvo::UIAtlas> atlas = GetUIAtlas()) {
        sprite.SetAtlas(atlas);
    }
    if (isBinding) {
        sprite.GetGameObject().GetOrAddComponent<Helpers::Ploma::WexaImageBinding>().Path = path;
    } else {
        sprite.SetSpriteName(value);
    }
}

void GUIInputView::UpdateWidgetText() {
    // Typed text is shown literally; the markup conversion of labels would refuse a lone "<" or "&".
    const std::string text = GetViewModel().GetText();
    if (_widget) {
        // Typing reaches this method through the view model with the text the field already has;
        // the comparison keeps that from setting the value again in the middle of an edit.
        if (_widget->GetValue() != text) {
            _widget->SetValue(text);
        }
    } else if (const Ptr<Kelvo::UILabel> label = GetLabelWidget()) {
        label->SetHasMarkup(false);
        label->SetText(text);
    }
}

// Once the field is built, SetupWidgets has chosen the overflow to suit one line or many, and the
// base class must not replace it.
void GUIInputView::UpdateWidgetOverflowMethod() {
    if (!_widget) {
        Super::UpdateWidgetOverflowMethod();
    }
}

void GUIInputView::OnTextChanged() {
    const std::string value = _widget->GetValue();
    // The counterpart of the check in UpdateWidgetText: a text that came from the view model is
    // not written back to it.
    if (GetViewModel().GetText() != value) {
        GetViewModel().SetText(value);
    }
}

void GUIInputView::OnCaretPositionUpdated(const std::array<Kelvo::Vector3, 4>& geometry) {
    // Remembered even when the bar cannot move yet. Unless the foreground is fully opaque, the
    // value waits for OnScrollBarChanged to use it.
    _pendingCaretY = geometry[0].y;
    if (_scrollBar && _foregroundSprite && _foregroundSprite->GetAlpha() == 1) {
        UpdateScrollBarValueBasedOnCaret();
    }
}

void GUIInputView::UpdateScrollBarValueBasedOnCaret() {
    if (!_pendingCaretY || !_scrollViewPanel || !_scrollBar) {
        return;
    }
    const float clipHeight = _scrollViewPanel->BaseClipRegion.w;
    const Ptr<Kelvo::UILabel> label = GetLabelWidget();
    // The bar moves when the text is taller than the clip. With a clip of 100, a label of 250 and
    // the caret at -60, it goes to 0.6 and the pending value is spent; while the text still fits,
    // the value stays for a later call.
    if (label && clipHeight < static_cast<float>(label->GetHeight())) {
        _scrollBar->SetValue(std::abs(*_pendingCaretY) / clipHeight);
        _pendingCaretY.reset();
    }
}

void GUIInputView::OnScrollBarChanged() {
    if (!_foregroundSprite) {
        return;
    }
    // Called for a change of the bar's alpha as well as of its value. A visible bar takes up the
    // pending caret; at alpha 0 the panel goes back to its starting position instead, so the text
    // is not left scrolled without a bar.
    if (_foregroundSprite->GetAlpha() != 0) {
        UpdateScrollBarValueBasedOnCaret();
        return;
    }
    if (_scrollViewPanel) {
        _scrollViewPanel->GetTransform().SetLocalPosition(Kelvo::Vector3::Zero);
        _scrollViewPanel->ClipOffset = ScrollClipOffset;
    }
}

void GUIInputView::UpdateSize() {
    // The offset is taken off the widget's current size, so the base class has to set the full
    // size first; otherwise repeated calls would shrink it further. With an offset of (8, 4), a
    // widget of 200 by 40 becomes 192 by 36.
    Super::UpdateSize();
    const Model::Vector2 offset = GetViewModel().GetImageOffset();
    if ((offset.X == 0 && offset.Y == 0) || !GetGameObject()) {
        return;
    }
    const Ptr<Kelvo::GameObject> image = GetImageObject();
    const Ptr<Kelvo::UIWidget> widget = image ? Ptr<Kelvo::UIWidget>(image->GetComponent<Kelvo::UISprite>())
                                              : GetGameObject()->GetComponent<Kelvo::UIWidget>();
    if (widget) {
        widget->SetDimensions(widget->GetWidth() - static_cast<int>(offset.X),
                              widget->GetHeight() - static_cast<int>(offset.Y));
    }
}

void GUIInputView::UpdateColor(Model::Color color) {
    // The base class runs first, and the image is then put back to white, so the colour stays with
    // the text.
    Super::UpdateColor(color);
    if (const Ptr<Kelvo::GameObject> image = GetImageObject()) {
        if (const Ptr<Kelvo::UISprite> sprite = image->GetComponent<Kelvo::UISprite>()) {
            sprite->SetColor(Kelvo::Color::White);
        }
    }
    if (_widget) {
        _widget->ActiveTextColor = ToKelvoColor(color);
    }
}

// The scroll parts have depths of their own, so they are moved along with the field by the same
// steps as in the setup. A single-line field has none of them and skips all three.
void GUIInputView::UpdateDepth() {
    Super::UpdateDepth();
    const int depth = GetViewModel().GetDepth();
    if (_scrollViewPanel) {
        _scrollViewPanel->SetDepth(depth + 1);
    }
    if (_foregroundSprite) {
        _foregroundSprite->SetDepth(depth + 2);
    }
    if (_backgroundSprite) {
        _backgroundSprite->SetDepth(depth + 1);
    }
}

} // namespace Zemra::Zarar::Views::GUI
