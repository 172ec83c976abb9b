/*
 * Puts a text widget on a child object of the view and keeps its font, size, colour, depth and
 * overflow in step with the view model. Text takes one of two routes: plain text is kept in
 * _labelText and pushed by UpdateWidgetText, while a binding expression gets a WexaTextBinding
 * that owns the text from then on. The widget exists only once OnShow has run SetupLabelWidget, so
 * the update methods test for it first. Changes of font, size, width or overflow lead to
 * BreakRightToLeftLinesAgain, because right-to-left lines are worked out for the layout at the
 * moment of showing.
 */
#include "views/gui/widgets/GUILabelView.h"

#include "core/bindings/BindingHelper.h"
#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "foundation/extensions/SetupExtensions.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "localization/fonts/FontScaler.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/graphics/UISprite.h"
#include "settings/ISetup.h"
#include "viewmodels/gui/panels/GUITable.h"
#include "viewmodels/gui/panels/GUITooltip3D.h"
#include "viewmodels/gui/text/MarkupHelper.h"
#include "viewmodels/gui/widgets/GUILabel.h"
#include "views/common/JvdModelExtensions.h"
#include "views/common/WexaEnumExtensions.h"
#include "views/gui/bindings/WexaTextBinding.h"
#include "views/gui/bindings/properties/LabelResizeBinding.h"

namespace Zemra::Zarar::Views::GUI {

using Helpers::Extensions::WexaEnumExtensions::ToWexaEnum;
using ViewModels::GUI::GUILabel;
namespace JvdModelExtensions = Helpers::Extensions::JvdModelExtensions;

GUILabel& GUILabelView::GetViewModel() const {
    return CastOrThrow<GUILabel>(GetViewable());
}

Kelvo::GameObject& GUILabelView::GetLabelObject() {
    if (!_labelObject) {
        _labelObject = CreateWidgetObject("_label");
    }
    return *_labelObject;
}

std::string GUILabelView::GetText() const {
    return _widget ? _widget->GetText() : std::string();
}

void GUILabelView::SetText(const std::string& value) {
    // An empty value skips the search for a binding and counts as plain text.
    const std::optional<std::string> path =
        value.empty() ? std::nullopt : Helpers::Ploma::BindingHelper::TryGetBindingPath(value);
    if (!path) {
        _labelText = value;
        UpdateWidgetText();
        return;
    }
    // The binding component is made once; a later binding expression only changes its path.
    if (!_textBinding) {
        Helpers::Ploma::WexaTextBinding& binding = GetLabelObject().AddComponent<Helpers::Ploma::WexaTextBinding>();
        binding.ViewModel = GetViewModel();
        binding.SetEngineRoot(GetEngineRoot());
        _textBinding = binding;
    }
    _textBinding->Path = *path;
}

int GUILabelView::GetLineWidth() const {
    return _widget ? _widget->GetWidth() : 0;
}

void GUILabelView::SetLineWidth(int value) {
    if (!_widget) {
        return;
    }
    _widget->SetWidth(value);
    // Lays out plain text for the new width but returns at once for a bound one, which therefore
    // has to be shown again through its binding below.
    UpdateWidgetText();
    if (_textBinding) {
        BreakRightToLeftLinesAgain();
    }
}

Model::Vector2 GUILabelView::GetTextOffset() const {
    return GetViewModel().GetTextOffset();
}

void GUILabelView::UpdateTextOffset(Model::Vector2 offset) {
    // Tested before GetLabelObject, which would otherwise make the child object on demand.
    if (!GetGameObject()) {
        return;
    }
    // The Y axis is flipped: an offset of (4, 6) puts the label object at (4, -6, 0).
    GetLabelObject().GetTransform().SetLocalPosition({offset.X, -offset.Y, 0});
}

void GUILabelView::UpdateFormat(const std::string& format) {
    if (_textBinding) {
        _textBinding->Format = format;
    }
}

void GUILabelView::OnShow() {
    Super::OnShow();
    if (!GetGameObject()) {
        return;
    }
    // Has to come first: it sets _widget, which the auto-resize setup and the line count below use
    // without a test.
    SetupLabelWidget();
    SetupAutoResize();
    GetGUITransform()->SetLocalScale(Kelvo::Vector3::One);

    // Decides between two routes: SetText accepts a binding and runs once, while the followed
    // property goes through TextChangedHandler, which treats the text as plain.
    const bool isTextTakenOnce = TakesTextOnce();
    if (isTextTakenOnce) {
        SetText(GetViewModel().GetText());
    }
    _widget->SetMaxLineCount(GetViewModel().GetMaxLineCount());
    UpdateFont();
    UpdateTextSize();
    UpdateTextOffset(GetTextOffset());

    Follow(GUILabel::TextSizeProperty, {this, [this] { UpdateTextSize(); }});
    Follow(GUILabel::EffectColorProperty, {this, &GUILabelView::EffectColorChangedHandler});
    Follow(GUILabel::FontPathProperty, {this, [this] { UpdateFont(); }});
    Follow(GUILabel::OverflowProperty, {this, [this] { UpdateWidgetOverflowMethod(); }});
    if (!isTextTakenOnce) {
        // Comes after font, size and overflow, so that followed text is first laid out with those
        // already set.
        FollowAndApply(GUILabel::TextProperty, {this, &GUILabelView::TextChangedHandler});
    }
}

bool GUILabelView::TakesTextOnce() const {
    return GetViewModel().GetParent<ViewModels::GUI::GUITable>() ||
           GetViewModel().GetParent<ViewModels::GUI::GUITooltip3D>();
}

void GUILabelView::SetupLabelWidget() {
    Kelvo::UILabel& label = GetLabelObject().GetOrAddComponent<Kelvo::UILabel>();
    _widget = label;
    label.SetEffect(ToWexaEnum(GetViewModel().GetEffect()));
    label.SetEffectColor(JvdModelExtensions::ToKelvoColor(GetViewModel().GetEffectColor()));
    // Works on _widget, so the assignment above must precede it.
    UpdateWidgetOverflowMethod();
    label.SetAspectRule(ToWexaEnum(GetViewModel().GetKeepAspectRatio()));
    // Spacing is rounded to the nearest whole number, halves away from zero: 1.5 becomes 2 and
    // -1.5 becomes -2.
    label.SetSpacingX(static_cast<int>(std::lround(GetViewModel().GetSpacing().X)));
    label.SetSpacingY(static_cast<int>(std::lround(GetViewModel().GetSpacing().Y)));
}

void GUILabelView::SetupAutoResize() {
    if (!GetViewModel().GetAutoResizeWithLabel()) {
        return;
    }
    auto& binding = GetGameObject()->GetOrAddComponent<Helpers::Ploma::LabelResizeBinding>();
    binding.Label = _widget.Get();
    binding.Sprite = GetGameObject()->GetComponentInChildren<Kelvo::UISprite>(true);
    binding.Offset = JvdModelExtensions::ToKelvoVector2(GetViewModel().GetAutoResizeOffset());
    // The cast drops the fraction, so a width of 199.9 allows 199.
    binding.MaxWidth = static_cast<int>(GetViewModel().GetSize().X);
    // Once the text is wider than the label may grow, the label wraps it: lines turned into display order before
    // are broken again for that width.
    binding.OnUpdateSize += {this, [this] {
                                 const bool isGrowingFreely =
                                     _widget && _widget->GetOverflow() == Kelvo::TextOverflow::ResizeFreely;
                                 // The exchange stores the present state and yields the previous
                                 // one, so the text is shown again only on the step from free to
                                 // limited. For the states free, free, limited, limited that is
                                 // once, at the third.
                                 if (std::exchange(_wasGrowingFreely, isGrowingFreely) && !isGrowingFreely) {
                                     ShowTextAgain();
                                 }
                             }};
}

void GUILabelView::ShowTextAgain() {
    // UpdateWidgetText ignores bound text, so a bound label can only be refreshed through its
    // binding.
    if (const Ptr<Helpers::Ploma::WexaTextBinding> binding = _textBinding) {
        binding->UpdateBinding();
    } else {
        UpdateWidgetText();
    }
}

void GUILabelView::BreakRightToLeftLinesAgain() {
    const Ptr<Helpers::LocalizationHelper> localization = Helpers::LocalizationHelper::GetDefault();
    // Does nothing for left-to-right languages or without a localization helper, so callers need
    // not check the language themselves.
    if (_widget && localization && localization->IsCurrentLanguageRtl()) {
        ShowTextAgain();
    }
}

void GUILabelView::EffectColorChangedHandler() {
    if (_widget) {
        _widget->SetEffectColor(JvdModelExtensions::ToKelvoColor(GetViewModel().GetEffectColor()));
    }
}

void GUILabelView::TextChangedHandler() {
    // A backslash followed by the letter n in the text becomes a real line break. SetText makes no
    // such replacement.
    _labelText = Text::Replace(GetViewModel().GetText(), "\\n", "\n");
    UpdateWidgetText();
}

void GUILabelView::UpdateWidgetText() {
    // A bound text belongs to its binding; a change of width must not blank it.
    if (!_widget || _textBinding) {
        return;
    }
    const Ptr<IEngine> engine = GetViewModel().GetEngineRoot();
    const auto platform = Helpers::Extensions::SetupExtensions::GetPlatformMode(*engine->GetSetup());
    const std::string text = Helpers::MarkupSupport::MarkupHelper::GetBasicTextOrAsWritten(_labelText, platform);
    const Ptr<Helpers::LocalizationHelper> localization = Helpers::LocalizationHelper::GetDefault();
    // Recorded before the text is set, so that a size update caused by it compares with the mode
    // these lines were laid out in.
    _wasGrowingFreely = _widget->GetOverflow() == Kelvo::TextOverflow::ResizeFreely;
    _widget->SetText(localization ? localization->UpdateUILabelText(text, _widget.Get()) : text);
}

void GUILabelView::UpdateWidgetOverflowMethod() {
    if (!_widget) {
        return;
    }
    // Auto-resize wins over the overflow that the view model asks for.
    _widget->SetOverflow(GetViewModel().GetAutoResizeWithLabel() ? Kelvo::TextOverflow::ResizeFreely
                                                                 : ToWexaEnum(GetViewModel().GetOverflow()));
    BreakRightToLeftLinesAgain();
}

void GUILabelView::UpdateFont() {
    // An empty path leaves the present font in place.
    const std::string path = GetViewModel().GetLocalizedFontPath();
    if (path.empty()) {
        return;
    }
    const Ptr<Kelvo::GameObject> asset = FindFontAsset(path);
    const Ptr<Kelvo::UIFont> font = asset ? asset->GetComponent<Kelvo::UIFont>() : nullptr;
    if (!font) {
        // Reached both when the asset is not found and when it has no font component. The line
        // after this block dereferences the font, so this call must not return.
        ThrowFontNotFound(path);
    }
    UpdateDynamicFont(font->DynamicFont, font->FontMaterial);
}

void GUILabelView::UpdateDynamicFont(Ptr<Kelvo::Font> font, Ptr<Kelvo::Material> material) {
    if (!_widget) {
        return;
    }
    _widget->SetFont(font);
    _widget->SetMaterial(material);
    BreakRightToLeftLinesAgain();
}

void GUILabelView::UpdateTextSize() {
    if (_widget) {
        Helpers::FontScaler::ApplyFontSizeAndScale(*_widget, GetViewModel().GetFontSize(),
                                                   GetViewModel().GetFontScale());
        BreakRightToLeftLinesAgain();
    }
}

void GUILabelView::UpdateSize() {
    Super::UpdateSize();
    // The width is set twice: here to the unscaled width rounded down, then by SetDimensions to
    // the scaled one, which stays. That is why right-to-left lines are broken once more at the
    // end.
    SetLineWidth(static_cast<int>(std::floor(GetViewModel().GetSize().X)));
    UpdateTextSize();
    if (!_widget) {
        return;
    }
    const GUILabel& label = GetViewModel();
    const auto scaledTextSize = static_cast<float>(label.GetScaledTextSize());
    // A box lower than its text takes its height from the text: size Y 10, scaled text size 24 and
    // font scale 0.5 give 24 / 0.5 = 48. From 24 upwards the scaled height of the box is used.
    const float height =
        label.GetSize().Y < scaledTextSize ? scaledTextSize / label.GetFontScale() : label.GetScaledSizeY();
    _widget->SetDimensions(static_cast<int>(std::lround(label.GetScaledSizeX())),
                           static_cast<int>(std::lround(height)));
    BreakRightToLeftLinesAgain();
}

void GUILabelView::UpdateColor(Model::Color color) {
    Super::UpdateColor(color);
    if (_widget) {
        _widget->SetColor(JvdModelExtensions::ToKelvoColor(color));
    }
}

void GUILabelView::UpdateDepth() {
    Super::UpdateDepth();
    if (_widget) {
        // One step above the view model's depth, so 5 gives 6 and the text lies over an image at
        // depth 5.
        _widget->SetDepth(GetViewModel().GetDepth() + 1);
    }
}

void GUILabelView::UpdateAlign(Kelvo::Pivot pivot) {
    Super::UpdateAlign(pivot);
    if (_widget) {
        _widget->SetPivot(pivot);
        // Only the pivots of the middle column centre the lines; the others leave the alignment as
        // it was.
        if (pivot == Kelvo::Pivot::Top || pivot == Kelvo::Pivot::Center || pivot == Kelvo::Pivot::Bottom) {
            _widget->SetAlignment(Kelvo::TextAlignment::Center);
            UpdateWidgetText();
        }
    }
    // Runs for each pivot, after the base class has aligned its own parts. GetTextOffset is
    // virtual, so a subclass can place the text elsewhere.
    UpdateTextOffset(GetTextOffset());
}

} // namespace Zemra::Zarar::Views::GUI
