#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/widgets/text/TextLayout.h"

namespace Kelvo {

class Font;
class UIAtlas;
class UILabel;
class UIScrollView;
class UISprite;

/// A drop-down: a click on its collider opens a list of its items below it, and a click on one chooses it.
class UIPopupList : public Component {
    OBJECT(UIPopupList, Component)

public:
    std::vector<std::string> Items;
    /// Shows the value whenever that changes.
    Weak<UILabel> Caption;

    /// Without an atlas, or for a sprite without a name, plain shapes are drawn.
    Ref<UIAtlas> Atlas;
    std::string BackgroundSprite;
    std::string HighlightSprite;
    std::string ScrollBarBackgroundSprite;
    std::string ScrollBarForegroundSprite;

    Ref<Font> ItemFont;
    int FontSize = 16;
    TextAlignment Alignment = TextAlignment::Left;
    /// Around each item.
    Vector2 Padding{8, 4};
    Color BackgroundColor = Color::White;
    Color TextColor{0.1f, 0.1f, 0.1f};
    Color HighlightedTextColor{0.1f, 0.1f, 0.1f};
    Color HighlightColor{0.82f, 0.9f, 1};
    /// With more items the list scrolls; 0 for no limit.
    int MaxVisibleItems = 0;
    int ScrollBarWidth = 8;
    /// For a control near the bottom of the screen, whose list would run off it below.
    bool OpensUpward = false;

    /// Raised inside whatever changes the value, `SetValue` included.
    Event<> Changed;

    /// It need not be one of the items.
    const std::string& GetValue() const { return _value; }
    void SetValue(std::string value);

    bool IsOpen() const { return static_cast<bool>(_list); }
    void Open();
    void Close();

protected:
    void OnUpdate() override;
    void OnDisable() override { Close(); }

private:
    void OnClick();
    void OnKey(KeyCode key);

    Rect GetControlRect() const;
    /// The padding around the line, but never less than its letters need below it.
    float GetRowHeight() const;
    UISprite& AddSprite(GameObject& parent, std::string name, const std::string& sprite, Color color, int depth) const;
    /// Returns the width that the widest needs.
    float AddLabels(GameObject& rows);
    void AddRow(GameObject& rows, std::size_t index, float width);
    void AddScrollBar(UIScrollView& scrollView, Vector2 listSize);
    void Highlight(std::size_t index);

    std::string _value;
    Weak<GameObject> _list;
    Weak<UISprite> _highlight;
    std::vector<Weak<UILabel>> _labels;
};

} // namespace Kelvo
