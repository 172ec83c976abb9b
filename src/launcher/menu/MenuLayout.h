#pragma once

#include "platform/math/Color.h"
#include "platform/scene/GameObject.h"
#include "platform/widgets/text/TextLayout.h"

namespace Kelvo {
class Transform;
class UIButton;
class UIInput;
class UILabel;
class UISprite;
class UITexture;
} // namespace Kelvo

/// The look of the launcher menu and the few shapes it is built from. Positions are in the menu's units, with the
/// origin in the screen's middle: the screen is at least 960 wide and 720 high, and longer one way or the other as the
/// window's shape asks; a small window, which would draw those units too small to read, shows fewer of them, down to
/// 800 by 600.
namespace Quintor::Portix::Menu::Scripts::MenuLayout {

namespace Palette {
inline constexpr Kelvo::Color Backdrop{0.055f, 0.086f, 0.14f};
inline constexpr Kelvo::Color Window{0.1f, 0.145f, 0.22f};
inline constexpr Kelvo::Color Card{0.14f, 0.2f, 0.29f};
inline constexpr Kelvo::Color Field{0.93f, 0.95f, 0.97f};
inline constexpr Kelvo::Color Accent{0.16f, 0.72f, 0.66f};
inline constexpr Kelvo::Color Secondary{0.28f, 0.36f, 0.48f};
inline constexpr Kelvo::Color Danger{0.85f, 0.33f, 0.3f};
inline constexpr Kelvo::Color Text{0.96f, 0.97f, 0.98f};
inline constexpr Kelvo::Color MutedText{0.66f, 0.73f, 0.81f};
inline constexpr Kelvo::Color DarkText{0.1f, 0.13f, 0.18f};
} // namespace Palette

/// The height in pixels of the smallest text that the menu draws, a list's, in the smallest window.
inline constexpr float SmallestReadPixels = 12;

struct Box {
    Kelvo::Vector2 Center;
    int Width = 0;
    int Height = 0;
};

/// A rounded plate; `isSliced` false gives a plain rectangle.
Kelvo::UISprite& AddPlate(Kelvo::GameObject& parent, std::string name, Box box, Kelvo::Color color,
                          const char* sprite = "Card");
Kelvo::UILabel& AddText(Kelvo::GameObject& parent, std::string name, Box box, std::string text, int fontSize,
                        Kelvo::Color color = Palette::Text,
                        Kelvo::TextAlignment alignment = Kelvo::TextAlignment::Center);
/// A plate with a centred caption that tints and clicks. Its caption is its first label.
Kelvo::UIButton& AddButton(Kelvo::GameObject& parent, std::string name, Box box, std::string caption,
                           Kelvo::Color color = Palette::Accent, int fontSize = 22);
Kelvo::UIInput& AddInput(Kelvo::GameObject& parent, std::string name, Box box, std::string placeholder,
                         bool isPassword);
Kelvo::UITexture& AddPicture(Kelvo::GameObject& parent, std::string name, Box box);
/// An empty object at a place.
Kelvo::GameObject& AddGroup(Kelvo::GameObject& parent, std::string name, Kelvo::Vector2 position = {});
/// A window: a backdrop over the whole screen and a plate of the given size, both below the returned object, which is
/// drawn smaller where the screen does not hold the plate.
Kelvo::GameObject& AddModal(Kelvo::GameObject& parent, std::string name, int width, int height, int depth);

/// Keeps a widget, or an empty object, at a point of the screen whatever the window's shape: `corner` is that point as
/// a fraction of the screen ((0, 1) is the top left corner), and the box is placed from there. The object's parent
/// must span the screen, as a menu screen does; or `frame` is what it keeps to, such as a screen's `WindowFrame`.
void PinToScreen(Kelvo::GameObject& object, Kelvo::Vector2 corner, Box box, Ptr<Kelvo::Transform> frame = nullptr);
/// Keeps a widget across the top of the screen, or of `frame`, as wide as it is less `inset` on either side.
void SpanTheTop(Kelvo::GameObject& object, float fromTop, int height, float inset,
                Ptr<Kelvo::Transform> frame = nullptr);
/// An empty widget below a screen that a `WindowFrame` keeps over what the window shows across it, for the rows along
/// the screen's top and foot to keep to.
Kelvo::GameObject& AddWindowFrame(Kelvo::GameObject& screen);

} // namespace Quintor::Portix::Menu::Scripts::MenuLayout
