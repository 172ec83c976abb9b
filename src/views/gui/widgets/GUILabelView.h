#pragma once

#include "views/gui/widgets/GUIImageView.h"

namespace Zemra::Zarar::Views::GUI {

/// Shows a text over an optional image. In a table or a 3D tooltip the text is taken once, and may be a binding
/// that is resolved against the data context of the objects above.
class GUILabelView : public GUIImageView {
    PLAIN_OBJECT(GUILabelView, GUIImageView)

public:
    ViewModels::GUI::GUILabel& GetViewModel() const;

    /// Made when it is first needed.
    Kelvo::GameObject& GetLabelObject();
    void SetLabelObject(Ptr<Kelvo::GameObject> value) { _labelObject = value; }
    /// Null until the first show.
    Ptr<Kelvo::UILabel> GetLabelWidget() const { return _widget; }

    /// As it is displayed.
    std::string GetText() const;
    /// Takes authored text or a binding.
    void SetText(const std::string& value);
    int GetLineWidth() const;
    void SetLineWidth(int value);
    virtual Model::Vector2 GetTextOffset() const;
    void UpdateTextOffset(Model::Vector2 offset);
    /// Only a bound text has a format.
    void UpdateFormat(const std::string& format);

protected:
    void OnShow() override;

    void UpdateSize() override;
    void UpdateColor(Model::Color color) override;
    void UpdateDepth() override;
    void UpdateAlign(Kelvo::Pivot pivot) override;
    virtual void UpdateDynamicFont(Ptr<Kelvo::Font> font, Ptr<Kelvo::Material> material);
    virtual void UpdateWidgetText();
    /// Shows the text once more, bound or not, as for a width that has changed.
    void ShowTextAgain();
    /// A right-to-left text is broken into lines by the label's width, font, size and overflow as it was shown: a
    /// change of any of them breaks it again, bound or not.
    void BreakRightToLeftLinesAgain();
    virtual void UpdateWidgetOverflowMethod();

    void UpdateFont();
    void UpdateTextSize();
    /// Inside a table or a 3D tooltip the label shows the text it had when shown, and follows it no further.
    bool TakesTextOnce() const;

private:
    void SetupLabelWidget();
    void SetupAutoResize();
    void EffectColorChangedHandler();
    void TextChangedHandler();

    Weak<Kelvo::GameObject> _labelObject;
    Weak<Kelvo::UILabel> _widget;
    Weak<Helpers::Ploma::WexaTextBinding> _textBinding;
    std::string _labelText;
    /// Whether the label was free to grow in width when it last showed its text: right to left, the lines depend on
    /// the width.
    bool _wasGrowingFreely = true;
};

} // namespace Zemra::Zarar::Views::GUI
