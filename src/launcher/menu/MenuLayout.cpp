/*
 * Builds the menu's controls in nested steps: one helper makes a sized child, AddPlate and AddText
 * dress it, and AddButton and AddInput put a label on a plate and add the component that reacts.
 * AddModal adds a panel of its own and a ScreenFit that scales the whole window. PinToScreen and
 * SpanTheTop work on objects that exist already, and may be called again to move them.
 */
#include "launcher/menu/MenuLayout.h"

#include "launcher/menu/ScreenFit.h"
#include "platform/widgets/controls/UIButton.h"
#include "platform/widgets/controls/UIInput.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIWidget.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "platform/widgets/layout/UIAnchor.h"

namespace Quintor::Portix::Menu::Scripts::MenuLayout {
namespace {

template <class T>
T& AddWidget(Kelvo::GameObject& parent, std::string name, Box box) {
    T& widget = Kelvo::WidgetTools::AddChild<T>(parent, std::move(name));
    widget.GetTransform().SetLocalPosition(Kelvo::Vector3::FromXY(box.Center));
    widget.SetDimensions(box.Width, box.Height);
    return widget;
}

/// Depths of the layers of one control, above its parent's plate.
constexpr int PlateDepth = 2;
// The gap between 2 and 4 leaves 3 for pictures, which lie over a plate and under its text.
constexpr int CaptionDepth = 4;

} // namespace

Kelvo::UISprite& AddPlate(Kelvo::GameObject& parent, std::string name, Box box, Kelvo::Color color,
                          const char* sprite) {
    Kelvo::UISprite& plate = AddWidget<Kelvo::UISprite>(parent, std::move(name), box);
    plate.SetBuiltInSprite(sprite);
    plate.SetSpriteType(Kelvo::SpriteType::Sliced);
    plate.SetColor(color);
    plate.SetDepth(PlateDepth);
    return plate;
}

Kelvo::UILabel& AddText(Kelvo::GameObject& parent, std::string name, Box box, std::string text, int fontSize,
                        Kelvo::Color color, Kelvo::TextAlignment alignment) {
    Kelvo::UILabel& label = AddWidget<Kelvo::UILabel>(parent, std::move(name), box);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetOverflow(Kelvo::TextOverflow::ShrinkContent);
    label.SetDepth(CaptionDepth);
    label.SetText(std::move(text));
    return label;
}

Kelvo::UIButton& AddButton(Kelvo::GameObject& parent, std::string name, Box box, std::string caption,
                           Kelvo::Color color, int fontSize) {
    Kelvo::UISprite& plate = AddPlate(parent, std::move(name), box, color, Kelvo::BuiltInSprites::Rounded);
    Kelvo::GameObject& object = plate.GetGameObject();
    // A button of 200 by 50 gets a caption of 176 by 42, the same margins that the anchors keep:
    // 12 at either side, 4 above and below.
    Kelvo::UILabel& text =
        AddText(object, "Caption", {{0, 0}, box.Width - 24, box.Height - 8}, std::move(caption), fontSize);
    // The caption stays centred on the plate whatever size or pivot the plate takes later.
    text.SetAnchors(&plate.GetTransform(), 12, 4, -12, -4);
    Kelvo::WidgetTools::AddWidgetCollider(object);
    Kelvo::UIButton& button = object.AddComponent<Kelvo::UIButton>();
    button.SetDefaultColor(color);
    // WithAlpha keeps the plate's opacity the same in both tints. Accent's green of 0.72 becomes
    // 0.828 under the pointer and 0.612 when pressed.
    button.HoverColor = (color * 1.15f).WithAlpha(color.a);
    button.PressedColor = (color * 0.85f).WithAlpha(color.a);
    // Six tenths of the way to the window's colour: Accent's green goes from 0.72 to 0.375, so a
    // disabled button fades into the dialog.
    button.DisabledColor = Kelvo::Color::Lerp(color, Palette::Window, 0.6f);
    return button;
}

Kelvo::UIInput& AddInput(Kelvo::GameObject& parent, std::string name, Box box, std::string placeholder,
                         bool isPassword) {
    Kelvo::UISprite& plate = AddPlate(parent, std::move(name), box, Palette::Field, Kelvo::BuiltInSprites::Rounded);
    Kelvo::GameObject& object = plate.GetGameObject();
    Kelvo::UILabel& text = AddText(object, "Text", {{0, 0}, box.Width - 32, box.Height - 12}, "", 22, Palette::DarkText,
                                   Kelvo::TextAlignment::Left);
    // AddText shrinks a long text, which would make the letters smaller as the learner types; here
    // it is cut at the box instead.
    text.SetOverflow(Kelvo::TextOverflow::ClampContent);
    Kelvo::WidgetTools::AddWidgetCollider(object);
    Kelvo::UIInput& input = object.AddComponent<Kelvo::UIInput>();
    input.SetLabel(text);
    input.SetPlaceholder(std::move(placeholder));
    input.SetPassword(isPassword);
    return input;
}

Kelvo::UITexture& AddPicture(Kelvo::GameObject& parent, std::string name, Box box) {
    Kelvo::UITexture& picture = AddWidget<Kelvo::UITexture>(parent, std::move(name), box);
    picture.SetDepth(CaptionDepth - 1);
    return picture;
}

Kelvo::GameObject& AddGroup(Kelvo::GameObject& parent, std::string name, Kelvo::Vector2 position) {
    Kelvo::GameObject& group = Kelvo::GameObject::Create(std::move(name), parent.GetTransform());
    group.GetTransform().SetLocalPosition(Kelvo::Vector3::FromXY(position));
    return group;
}

Kelvo::GameObject& AddModal(Kelvo::GameObject& parent, std::string name, int width, int height, int depth) {
    Kelvo::GameObject& window = AddGroup(parent, std::move(name));
    Kelvo::UIPanel& panel = window.AddComponent<Kelvo::UIPanel>();
    // Widgets are sorted by panel first, so the small depths of the window's widgets rank only
    // among themselves, and `depth` decides which window is in front.
    panel.SetDepth(depth);
    Kelvo::UISprite& shade = AddPlate(window, "Shade", {{0, 0}, 4000, 4000}, Palette::Backdrop.WithAlpha(0.72f),
                                      Kelvo::BuiltInSprites::Solid);
    // AddPlate gives depth 2; at 0 and 1 the shade and the plate stay under controls added to the
    // window later.
    shade.SetDepth(0);
    // The shade catches the pointer, so that nothing behind the window can be clicked.
    Kelvo::WidgetTools::AddWidgetCollider(shade.GetGameObject());
    AddPlate(window, "Plate", {{0, 0}, width, height}, Palette::Window).SetDepth(1);
    // A screen narrower or lower than the window draws it smaller.
    auto& fit = window.AddComponent<ScreenFit>();
    // ScreenFit then places the dialog within the part of the screen in view, and on closing
    // scrolls back unless the learner has scrolled since.
    fit.IsOver = true;
    // A window narrower or lower than the dialog draws it smaller, as far as its texts stay readable.
    fit.SmallestTextPixels = SmallestReadPixels;
    // The box is the plate alone, centred on the window's origin: 600 by 400 gives (-300, -200) to
    // (300, 200). With the shade's 4000 units in it, the dialog would be shrunk to fit them.
    fit.Arrangements.push_back(
        {Kelvo::Rect::FromMinMax({static_cast<float>(-width) / 2, static_cast<float>(-height) / 2},
                                 {static_cast<float>(width) / 2, static_cast<float>(height) / 2}),
         {}});
    return window;
}

void PinToScreen(Kelvo::GameObject& object, Kelvo::Vector2 corner, Box box, Ptr<Kelvo::Transform> frame) {
    auto& anchor = object.GetOrAddComponent<Kelvo::UIAnchor>();
    anchor.Target = frame;
    // Both anchors at one point keep the size fixed; the offsets are the box's edges seen from
    // there. At (0, 1), a box of 160 by 48 centred on (100, -40) gets (20, -64) and (180, -16).
    anchor.AnchorMin = corner;
    anchor.AnchorMax = corner;
    const Kelvo::Vector2 half{static_cast<float>(box.Width) / 2, static_cast<float>(box.Height) / 2};
    anchor.OffsetMin = box.Center - half;
    anchor.OffsetMax = box.Center + half;
    anchor.Apply();
}

void SpanTheTop(Kelvo::GameObject& object, float fromTop, int height, float inset, Ptr<Kelvo::Transform> frame) {
    auto& anchor = object.GetOrAddComponent<Kelvo::UIAnchor>();
    anchor.Target = frame;
    anchor.AnchorMin = {0, 1};
    anchor.AnchorMax = {1, 1};
    const float half = static_cast<float>(height) / 2;
    // `fromTop` is measured to the row's middle: 40 with a height of 60 and an inset of 16 gives
    // (16, -70) and (-16, -10).
    anchor.OffsetMin = {inset, -fromTop - half};
    anchor.OffsetMax = {-inset, -fromTop + half};
    anchor.Apply();
}

Kelvo::GameObject& AddWindowFrame(Kelvo::GameObject& screen) {
    Kelvo::GameObject& frame = AddGroup(screen, "Frame");
    // It draws nothing: its rect is what the rows keep to.
    frame.AddComponent<Kelvo::UIWidget>().SetAlpha(0);
    // WindowFrame sizes the widget on its own object and does nothing without one, so the widget
    // comes first.
    frame.AddComponent<WindowFrame>();
    return frame;
}

} // namespace Quintor::Portix::Menu::Scripts::MenuLayout
