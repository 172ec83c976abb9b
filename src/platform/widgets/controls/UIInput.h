#pragma once

#include "platform/math/Color.h"
#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class UILabel;
class UIShapes;

ENUM(ReturnKeyAction, Submit, NewLine);

/// A text field that shows its value in a label. A click on its collider selects it, and then it takes the
/// keyboard. What is typed is never read as markup.
class UIInput : public Component {
    OBJECT(UIInput, Component)

public:
    Color CaretColor{0.1f, 0.1f, 0.1f};
    Color SelectionColor{0.25f, 0.55f, 1, 0.35f};
    /// The label's colour while the field is selected; none leaves it alone.
    std::optional<Color> ActiveTextColor;
    /// In UTF-16 units; 0 for no limit.
    int CharacterLimit = 0;
    ReturnKeyAction OnReturnKey = ReturnKeyAction::Submit;
    /// The field that Tab goes on to.
    Weak<UIInput> NextOnTab;

    /// Raised inside whatever changes the value, `SetValue` included.
    Event<> Changed;
    Event<> Submitted;
    Event<bool> SelectionChanged;
    /// The caret's corners in the label's space, the bottom left first, each time that it moves.
    Event<const std::array<Vector3, 4>&> CaretMoved;

    Ptr<UILabel> GetLabel() const { return _label; }
    void SetLabel(Ptr<UILabel> label);
    std::string GetValue() const;
    /// Cut to the character limit. The caret goes to the end.
    void SetValue(const std::string& value);
    /// A password shows a dot for each character.
    bool IsPassword() const { return _isPassword; }
    void SetPassword(bool isPassword);
    /// Shown, faintly, while the field is empty, selected or not.
    const std::string& GetPlaceholder() const { return _placeholder; }
    void SetPlaceholder(std::string text);

    /// In characters.
    int GetCursorPosition() const { return static_cast<int>(_caret); }
    void SetCursorPosition(int position);
    /// Selects from `anchor` to `caret`, in characters; the caret stays at `caret`.
    void SetSelection(int anchor, int caret);
    int GetSelectionAnchor() const { return static_cast<int>(_anchor); }
    bool IsSelected() const { return _isSelected; }
    void SetSelected(bool isSelected);
    /// Replaces the selection, as typing does.
    void Insert(std::string_view text);
    void Submit();

protected:
    virtual void OnSelect(bool isSelected);

    void OnStart() override { Refresh(); }
    void OnUpdate() override;
    void OnDisable() override;

private:
    void OnPress(bool isPressed);
    void OnDrag();
    void SelectAll();
    void MoveCaret(std::size_t position, bool extendsSelection);
    void MoveCaretToPointer(bool extendsSelection);
    std::size_t GetCaretOnLine(int lineOffset, std::optional<float> x) const;
    void ReadMovementKeys();
    void ReadEditingKeys();
    void Erase(std::size_t otherEnd);
    void Replace(std::size_t begin, std::size_t end, std::string_view text);

    void Refresh();
    std::string GetShownText();
    /// The width from the label's left edge to the field's right edge, for a single line whose label grows with its
    /// text; none where the label keeps its own width.
    std::optional<float> GetRoomOnOneLine() const;
    void RefreshLabelColor();
    Rect GetCaretRect() const;
    void DrawCaret();

    Weak<UILabel> _label;
    std::u32string _value;
    std::string _placeholder;
    bool _isPassword = false;
    bool _isSelected = false;
    std::size_t _caret = 0;
    /// The other end of the selection.
    std::size_t _anchor = 0;
    /// A single line that is too long for its label shows from this character on.
    std::size_t _firstShown = 0;
    /// The label's own colour, while another stands in for it.
    std::optional<Color> _restingColor;
    Weak<UIShapes> _caretShapes;
    std::optional<Rect> _reportedCaret;
    float _blinkStart = 0;
    int _selectedInFrame = -1;
};

} // namespace Kelvo
