#pragma once

#include "viewmodels/gui/widgets/GUIImage.h"

namespace Zemra::Zarar::Helpers {
class MultipleTextBindingHelper;
}

namespace Zemra::Zarar::ViewModels::GUI {

/// A text, and the base of every widget that has one. It turns the authored text, which may be an expression,
/// into the displayed one and keeps that current.
class GUILabel : public GUIImage {
    OBJECT(GUILabel, GUIImage)

public:
    static const Property<std::string> InitialTextProperty;
    /// What is displayed. In a table or a 3D tooltip it may still be a binding, which the view resolves.
    static const Property<std::string> TextProperty;
    /// A longer text is refused and the label shows none: laying it out would take minutes, and no screen shows
    /// that much.
    static constexpr std::size_t MostTextLength = 32 * 1024;
    static const Property<bool> AutoResizeWithLabelProperty;
    static const Property<Model::Enums::LabelOverflow> OverflowProperty;
    static const Property<Model::Enums::LabelAspectRatio> KeepAspectRatioProperty;
    static const Property<int> TextSizeProperty;
    /// Zero for no limit.
    static const Property<int> MaxLineCountProperty;
    static const Property<Model::Enums::LabelEffect> EffectProperty;
    static const Property<Model::Color> EffectColorProperty;
    static const Property<Model::Vector2> AutoResizeOffsetProperty;
    static const Property<Model::Vector2> TextOffsetProperty;
    /// Between characters and between lines.
    static const Property<Model::Vector2> SpacingProperty;

    void Init(Model::GUI::GUILabelModel& model, Ptr<IViewModel> parent);

    std::string GetInitialText() const { return Get(InitialTextProperty); }
    void SetInitialText(const std::string& value) { Set(InitialTextProperty, value); }
    std::string GetText() const { return Get(TextProperty); }
    void SetText(const std::string& value) { Set(TextProperty, value); }
    bool GetAutoResizeWithLabel() const { return Get(AutoResizeWithLabelProperty); }
    Model::Enums::LabelOverflow GetOverflow() const { return Get(OverflowProperty); }
    void SetOverflow(Model::Enums::LabelOverflow value) { Set(OverflowProperty, value); }
    Model::Enums::LabelAspectRatio GetKeepAspectRatio() const { return Get(KeepAspectRatioProperty); }
    int GetTextSize() const { return Get(TextSizeProperty); }
    void SetTextSize(int value) { Set(TextSizeProperty, value); }
    int GetMaxLineCount() const { return Get(MaxLineCountProperty); }
    Model::Enums::LabelEffect GetEffect() const { return Get(EffectProperty); }
    Model::Color GetEffectColor() const { return Get(EffectColorProperty); }
    void SetEffectColor(Model::Color value) { Set(EffectColorProperty, value); }
    Model::Vector2 GetAutoResizeOffset() const { return Get(AutoResizeOffsetProperty); }
    Model::Vector2 GetTextOffset() const { return Get(TextOffsetProperty); }
    Model::Vector2 GetSpacing() const { return Get(SpacingProperty); }
    void SetSpacing(Model::Vector2 value) { SetProtected(SpacingProperty, value); }

    /// On a screen in the lab the text is drawn in one of a few font sizes, and scaled to make up the difference.
    int GetFontSize() const { return _fontSize; }
    float GetFontScale() const { return _fontScale; }
    int GetScaledTextSize() const;
    float GetScaledSizeX() const { return GetSize().X / _fontScale; }
    float GetScaledSizeY() const { return GetSize().Y / _fontScale; }
    bool Is2DGUI() const;

    void UpdateText();

protected:
    void OnLoad() override;

private:
    void CheckTextSize() const;
    std::string CoerceText(std::string text);
    void PrepareTextForBindingByView(const Base& container, std::string_view containerKind);
    void BindText();
    Ptr<IViewModel> FindBindingSource() const;
    /// Where the label stands, what it binds and the context that it lacks, for the failure of a binding without one.
    std::string DescribeMissingSource() const;
    void InitialTextChangedHandler();
    void TextSizeChangedHandler();
    void DataContextChangedHandler(Ptr<DependencyObject> dataContext);

    Ref<Helpers::MultipleTextBindingHelper> _textBinder;
    int _fontSize = 0;
    float _fontScale = 1;
    mutable std::optional<bool> _is2DGUI;
};

} // namespace Zemra::Zarar::ViewModels::GUI
