#pragma once

#include "views/gui/widgets/GUILabelView.h"

namespace Zemra::Zarar::Views::GUI {

/// A text field over the label, which shows what is typed literally. With several lines it scrolls, and follows
/// the caret.
class GUIInputView : public GUILabelView {
    PLAIN_OBJECT(GUIInputView, GUILabelView)

public:
    ViewModels::GUI::GUIInput& GetViewModel() const;

protected:
    void OnShow() override;

    void UpdateSize() override;
    void UpdateColor(Model::Color color) override;
    void UpdateDepth() override;
    void UpdateWidgetText() override;
    void UpdateWidgetOverflowMethod() override;

private:
    bool IsMultiline() const;
    Kelvo::GameObject& GetFieldObject();

    void SetupWidgets();
    void SetupScrollView();
    void SetupScrollBar(Kelvo::UIScrollView& scrollView);
    Kelvo::UISprite& CreateScrollBarSprite(std::string name, const std::string& imageSource, Model::Color color);
    void SetScrollBarImageSource(Kelvo::UISprite& sprite, const std::string& value);

    void OnTextChanged();
    void OnCaretPositionUpdated(const std::array<Kelvo::Vector3, 4>& geometry);
    void OnScrollBarChanged();
    void UpdateScrollBarValueBasedOnCaret();

    Weak<Kelvo::UIInput> _widget;
    Weak<Kelvo::UIPanel> _scrollViewPanel;
    Weak<Kelvo::UIScrollBar> _scrollBar;
    Weak<Kelvo::UISprite> _foregroundSprite;
    Weak<Kelvo::UISprite> _backgroundSprite;
    /// Where the caret went, until the scroll bar has followed it.
    std::optional<float> _pendingCaretY;
};

} // namespace Zemra::Zarar::Views::GUI
