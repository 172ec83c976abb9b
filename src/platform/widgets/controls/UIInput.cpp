/*
 * Edits text held as code points, with a caret and an anchor that bound the selection. Keys,
 * pointer and callers change the text through Replace and move the caret through MoveCaret, which
 * ends in Refresh; that puts the visible part, the colour and the caret's place on the label.
 * Selection belongs to UICamera: SetSelected asks it, and OnSelect records the outcome. Positions
 * count from the start of the value, while the label's layout starts at the first shown character,
 * so crossing between them adds or subtracts that offset.
 */
#include "platform/widgets/controls/UIInput.h"

#include "kit/text/Text.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Time.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/events/UICamera.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UIShapes.h"

namespace Kelvo {

namespace {

constexpr float CaretWidth = 1.5f;
constexpr float BlinkSeconds = 0.5f;
constexpr float PlaceholderAlpha = 0.45f;

bool IsEitherHeld(KeyCode left, KeyCode right) {
    return Input::GetKey(left) || Input::GetKey(right);
}

} // namespace

void UIInput::Describe(TypeBuilder<UIInput>& type) {
    type.Field("Label", &UIInput::_label)
        .Field("CaretColor", &UIInput::CaretColor)
        .Field("SelectionColor", &UIInput::SelectionColor)
        .Field("ActiveTextColor", &UIInput::ActiveTextColor)
        .Field("CharacterLimit", &UIInput::CharacterLimit)
        .Field("OnReturnKey", &UIInput::OnReturnKey)
        .Field("NextOnTab", &UIInput::NextOnTab)
        .Field("IsPassword", &UIInput::IsPassword, &UIInput::SetPassword)
        .Field("Placeholder", &UIInput::GetPlaceholder, &UIInput::SetPlaceholder)
        .Field("Value", &UIInput::GetValue, &UIInput::SetValue)
        .Method("OnSelect", &UIInput::OnSelect)
        .Method("OnPress", &UIInput::OnPress)
        .Method("OnDrag", &UIInput::OnDrag)
        .Method("OnDoubleClick", &UIInput::SelectAll)
        .Method("Submit", &UIInput::Submit);
}

void UIInput::SetLabel(Ptr<UILabel> label) {
    _label = label;
    // The remembered colour is the former label's and must not be put on the new one.
    _restingColor.reset();
    Refresh();
}

std::string UIInput::GetValue() const {
    return Text::FromCodePoints(_value);
}

void UIInput::SetValue(const std::string& value) {
    if (value != GetValue()) {
        // The character limit applies here too, so the stored value may be shorter than the one
        // given.
        Replace(0, _value.size(), value);
    }
}

void UIInput::SetPassword(bool isPassword) {
    _isPassword = isPassword;
    Refresh();
}

void UIInput::SetPlaceholder(std::string text) {
    _placeholder = std::move(text);
    Refresh();
}

void UIInput::SetCursorPosition(int position) {
    MoveCaret(static_cast<std::size_t>(std::max(position, 0)), false);
}

void UIInput::SetSelection(int anchor, int caret) {
    _anchor = std::min(static_cast<std::size_t>(std::max(anchor, 0)), _value.size());
    MoveCaret(static_cast<std::size_t>(std::max(caret, 0)), true);
}

void UIInput::SetSelected(bool isSelected) {
    if (isSelected) {
        UICamera::SetSelectedObject(GetGameObject());
    } else if (UICamera::GetSelectedObject() == &GetGameObject()) {
        UICamera::SetSelectedObject(nullptr);
    }
}

void UIInput::Insert(std::string_view text) {
    Replace(std::min(_caret, _anchor), std::max(_caret, _anchor), text);
}

void UIInput::Submit() {
    // Deselecting first lets a handler give the keyboard to this or another field and have it stay
    // there.
    SetSelected(false);
    Submitted();
}

void UIInput::Erase(std::size_t otherEnd) {
    if (_anchor == _caret) {
        // Without a selection one is made up to the other end: Backspace with the caret at 3
        // passes 2 and removes the character between. At the matching end of the text the range is
        // empty.
        _anchor = std::min(otherEnd, _value.size());
    }
    Insert({});
}

// Needs begin to be no greater than end, and both within the value; the callers pass ordered,
// clamped positions.
void UIInput::Replace(std::size_t begin, std::size_t end, std::string_view text) {
    std::u32string value = _value;
    value.erase(begin, end - begin);
    // Room is counted after the removal, in UTF-16 units, though positions are code points. With a
    // limit of 5, "abcd" with "cd" selected leaves room for 3, so "wxyz" goes in as "wxy".
    const int room = std::max(CharacterLimit - Text::Utf16Length(Text::FromCodePoints(value)), 0);
    const std::u32string added = Text::ToCodePoints(CharacterLimit > 0 ? Text::Utf16Truncate(text, room) : text);
    value.insert(begin, added);

    const bool isChanged = std::exchange(_value, value) != value;
    // Needs the new value in place, as it clamps to its size and redraws. Handlers of Changed then
    // find caret and label up to date.
    MoveCaret(begin + added.size(), false);
    if (isChanged) {
        Changed();
    }
}

void UIInput::SelectAll() {
    _anchor = 0;
    MoveCaret(_value.size(), true);
}

void UIInput::MoveCaret(std::size_t position, bool extendsSelection) {
    _caret = std::min(position, _value.size());
    _anchor = extendsSelection ? _anchor : _caret;
    // Restarts the blink, so the caret is visible right after it moves.
    _blinkStart = Time::GetRealtimeSinceStartup();
    Refresh();
}

void UIInput::MoveCaretToPointer(bool extendsSelection) {
    if (const auto pointer = _label ? UICamera::GetPointerOnPlane(_label->GetTransform()) : std::nullopt) {
        MoveCaret(_firstShown + _label->GetLayout().GetCaretAt(*pointer - _label->GetTextOrigin()), extendsSelection);
    }
}

void UIInput::OnSelect(bool isSelected) {
    // A repeated notice is dropped, and a disabled field refuses the keyboard but can still lose
    // it.
    if (isSelected == _isSelected || (isSelected && !IsEnabled())) {
        return;
    }
    _isSelected = isSelected;
    _selectedInFrame = Time::GetFrameCount();
    // Makes the next refresh while selected report the caret even where it stands at the same
    // place as before.
    _reportedCaret.reset();
    MoveCaret(_caret, isSelected);
    SelectionChanged(isSelected);
}

void UIInput::OnPress(bool isPressed) {
    if (isPressed && IsEnabled()) {
        // Placed before selecting, because that may scroll the text away from what was under the
        // pointer.
        MoveCaretToPointer(_isSelected && IsEitherHeld(KeyCode::LeftShift, KeyCode::RightShift));
        SetSelected(true);
    }
}

void UIInput::OnDrag() {
    if (_isSelected) {
        MoveCaretToPointer(true);
    }
}

void UIInput::OnDisable() {
    if (IsIntact()) {
        OnSelect(false);
        SetSelected(false);
    }
}

void UIInput::OnUpdate() {
    // The key that moved the selection here in this frame is not for this field.
    if (_isSelected && _label && Time::GetFrameCount() != _selectedInFrame) {
        ReadMovementKeys();
        ReadEditingKeys();
    }
    DrawCaret();
}

std::size_t UIInput::GetCaretOnLine(int lineOffset, std::optional<float> x) const {
    const TextLayout& layout = _label->GetLayout();
    const Vector2 caret = layout.GetCaretRect(_caret - _firstShown).Center();
    const float y = caret.y + layout.GetLineTop(1) * static_cast<float>(lineOffset);
    return _firstShown + layout.GetCaretAt({x.value_or(caret.x), y});
}

void UIInput::ReadMovementKeys() {
    const bool extends = IsEitherHeld(KeyCode::LeftShift, KeyCode::RightShift);
    // Without Shift, Left and Right close a selection at its edge: from 2 to 5 they go to 2 and 5
    // rather than one further.
    const bool collapses = !extends && _anchor != _caret;
    const bool isMultiline = OnReturnKey == ReturnKeyAction::NewLine;
    if (Input::GetKeyTyped(KeyCode::LeftArrow)) {
        // Raising 0 to 1 first keeps the unsigned subtraction from wrapping.
        MoveCaret(collapses ? std::min(_caret, _anchor) : std::max<std::size_t>(_caret, 1) - 1, extends);
    } else if (Input::GetKeyTyped(KeyCode::RightArrow)) {
        MoveCaret(collapses ? std::max(_caret, _anchor) : _caret + 1, extends);
    } else if (Input::GetKeyTyped(KeyCode::UpArrow)) {
        MoveCaret(GetCaretOnLine(-1, std::nullopt), extends);
    } else if (Input::GetKeyTyped(KeyCode::DownArrow)) {
        MoveCaret(GetCaretOnLine(1, std::nullopt), extends);
    } else if (Input::GetKeyTyped(KeyCode::Home)) {
        // The layout may hold just a scrolled part of a single line, so Home and End there go by
        // the value itself.
        MoveCaret(isMultiline ? GetCaretOnLine(0, -Mathf::Infinity) : 0, extends);
    } else if (Input::GetKeyTyped(KeyCode::End)) {
        MoveCaret(isMultiline ? GetCaretOnLine(0, Mathf::Infinity) : _value.size(), extends);
    } else if (Input::GetKeyDown(KeyCode::A) && IsEitherHeld(KeyCode::LeftControl, KeyCode::RightControl)) {
        SelectAll();
    }
}

void UIInput::ReadEditingKeys() {
    if (!Input::GetInputString().empty()) {
        Insert(Input::GetInputString());
    }
    if (Input::GetKeyTyped(KeyCode::Backspace)) {
        Erase(std::max<std::size_t>(_caret, 1) - 1);
    }
    if (Input::GetKeyTyped(KeyCode::Delete)) {
        Erase(_caret + 1);
    }

    const bool isReturn = Input::GetKeyTyped(KeyCode::Return) || Input::GetKeyTyped(KeyCode::KeypadEnter);
    if (isReturn && OnReturnKey == ReturnKeyAction::NewLine) {
        Insert("\n");
    } else if (isReturn) {
        Submit();
    } else if (Input::GetKeyDown(KeyCode::Escape)) {
        SetSelected(false);
    } else if (Input::GetKeyDown(KeyCode::Tab) && NextOnTab) {
        NextOnTab->SetSelected(true);
    }
}

void UIInput::Refresh() {
    if (!_label) {
        return;
    }
    _label->SetHasMarkup(false);
    // Also settles the first shown character, which the caret's rectangle below depends on.
    _label->SetText(GetShownText());
    RefreshLabelColor();
    if (const Rect caret = GetCaretRect(); _isSelected && std::exchange(_reportedCaret, caret) != caret) {
        std::array<Vector3, 4> corners;
        std::ranges::transform(GetCorners(caret), corners.begin(),
                               [](Vector2 corner) { return Vector3::FromXY(corner); });
        CaretMoved(corners);
    }
}

std::string UIInput::GetShownText() {
    // One bullet for each code point keeps positions the same as in the value.
    const std::u32string shown = _isPassword ? std::u32string(_value.size(), U'\u2022') : _value;
    // A label that grows with its text would run out of the field: the field's own width holds it instead.
    const std::optional<float> room = GetRoomOnOneLine();
    const bool isOneLine =
        room || (_label->GetMaxLineCount() == 1 && _label->GetOverflow() != TextOverflow::ShrinkContent);
    if (_isSelected && isOneLine) {
        const auto offsetToFit = [&](std::size_t end) {
            const std::string text = Text::FromCodePoints(shown.substr(0, end));
            return static_cast<std::size_t>(room ? _label->CalculateOffsetToFit(text, *room)
                                                 : _label->CalculateOffsetToFit(text));
        };
        // The inner part scrolls back when the caret goes before the shown text or when the text
        // no longer fills the room; the outer one scrolls on until the caret fits. With room for
        // 10 even characters and 15 in the value, a caret at 12 moves the start from 0 to 2, and
        // one at 0 brings it back to 0.
        _firstShown = std::max(std::min({_firstShown, _caret, offsetToFit(shown.size())}), offsetToFit(_caret));
    } else {
        _firstShown = 0;
    }
    // The hint names what an empty field asks for also while it has the keyboard, as it has after a sign-in that
    // gives it the keyboard again; the caret stands before it.
    if (shown.empty()) {
        return _placeholder;
    }
    std::u32string visible = shown.substr(_firstShown);
    if (room) {
        visible.resize(static_cast<std::size_t>(_label->CalculateCountToFit(Text::FromCodePoints(visible), *room)));
    }
    return Text::FromCodePoints(visible);
}

std::optional<float> UIInput::GetRoomOnOneLine() const {
    if (OnReturnKey == ReturnKeyAction::NewLine || _label->GetOverflow() != TextOverflow::ResizeFreely) {
        return std::nullopt;
    }
    // The field is as wide as the area that takes its clicks, or else as its own widget.
    std::optional<float> fieldRight;
    if (const Ptr<BoxCollider> box = GetComponent<BoxCollider>()) {
        fieldRight = box->GetCenter().x + box->GetSize().x / 2;
    } else if (const Ptr<UIWidget> widget = GetComponent<UIWidget>(); widget && widget != _label) {
        // The label itself is left out, since its width follows the text it would have to limit.
        fieldRight = widget->GetLocalRect().Max().x;
    }
    if (!fieldRight) {
        return std::nullopt;
    }
    const Matrix4x4 toLabel = WidgetTools::GetRelativeMatrix(GetTransform(), _label->GetTransform());
    const float right = toLabel.MultiplyPoint3x4({*fieldRight, 0, 0}).x;
    // With the field's right edge at 100 in the label's space and the label's left at -90, there
    // is room for 190.
    const float room = right - _label->GetLocalRect().x;
    return room > 0 ? std::optional(room) : std::nullopt;
}

void UIInput::RefreshLabelColor() {
    if (_restingColor) {
        // The label's own colour has to come back first, or the placeholder's alpha would multiply
        // again at each refresh: 0.45, then 0.2025.
        _label->SetColor(*std::exchange(_restingColor, std::nullopt));
    }
    const Color own = _label->GetColor();
    Color shown = _isSelected && ActiveTextColor ? *ActiveTextColor : own;
    if (_value.empty() && !_placeholder.empty()) {
        shown.a *= PlaceholderAlpha;
    }
    if (shown != own) {
        _restingColor = own;
        _label->SetColor(shown);
    }
}

Rect UIInput::GetCaretRect() const {
    const Rect caret = _label->GetLayout().GetCaretRect(_caret - _firstShown);
    const Vector2 corner = caret.Min() + _label->GetTextOrigin();
    return {corner.x, corner.y, CaretWidth, caret.height};
}

void UIInput::DrawCaret() {
    if (!_isSelected || !_label) {
        if (const Ptr<UIShapes> shapes = std::exchange(_caretShapes, nullptr)) {
            shapes->GetGameObject().Destroy();
        }
        return;
    }
    if (!_caretShapes) {
        _caretShapes = WidgetTools::AddChild<UIShapes>(_label->GetGameObject(), "Caret");
        _caretShapes->SetDimensions(0, 0);
        _caretShapes->SetPivot(_label->GetPivot());
    }
    _caretShapes->SetEnabled(_label->IsEnabled());
    _caretShapes->SetDepth(_label->GetDepth() + 1);
    _caretShapes->Clear();

    const auto& characters = _label->GetLayout().GetCharacters();
    const auto byteOf = [&](std::size_t position) {
        // Positions before the shown part count as its start, those past it as its end. With the
        // first shown at 4, a selection from 2 to 6 covers the first two shown characters. A
        // bullet takes three bytes, so shown position 2 of a password is byte 6.
        const std::size_t shown = std::max(position, _firstShown) - _firstShown;
        return shown < characters.size() ? characters[shown].MarkedIndex : _label->GetText().size();
    };
    const auto [begin, end] = std::minmax(_caret, _anchor);
    for (const Rect& rect : _label->GetSelectionRects(byteOf(begin), byteOf(end), TextIndexing::WithMarkup)) {
        _caretShapes->AddRect(rect, SelectionColor);
    }
    // The cycle lasts a second: 0.3 seconds after a move the caret is shown, at 0.7 it is hidden.
    if (Mathf::Repeat(Time::GetRealtimeSinceStartup() - _blinkStart, BlinkSeconds * 2) < BlinkSeconds) {
        _caretShapes->AddRect(GetCaretRect(), CaretColor);
    }
}

} // namespace Kelvo
