#include "model/gui/GUIWidgetModels.h"

#include "model/Annotations.h"
#include "model/gui/GUIControlModels.h"

namespace Zemra::Zarar::Model::GUI {

namespace {

/// Published content relies on the player to move this label of the tablet into place. It works only
/// where the id stands before the offsets, as it does in every document that the player writes.
constexpr std::string_view TabletConversationLabelId = "GUI_KivtabScreen_New_NextConvoA";
constexpr float TabletConversationLabelExtraHeight = 40;
constexpr Vector2 TabletConversationLabelTextOffset{-340, 0};

} // namespace

std::string_view GetDescription(GUIWidgetResizeMode mode) {
    switch (mode) {
    case GUIWidgetResizeMode::Stretch:
        return "Image will always be drawn according to size specified, ignoring aspect ratio";
    case GUIWidgetResizeMode::FitIfBigger:
        return "Image will be drawn according to its original size. If it's too big then will be resized according "
               "to size specified, preserving aspect ratio";
    case GUIWidgetResizeMode::AlwaysFit:
        return "Image will always be drawn according to size specified, preserving aspect ratio";
    }
    return "";
}

void GUIViewBaseModel::Describe(TypeBuilder<GUIViewBaseModel>& type) {
    type.Attribute("Name", &GUIViewBaseModel::Name);
    type.Attribute("AtlasPath", &GUIViewBaseModel::AtlasPath)
        .With(DescriptionAttribute{"The atlas, a template of a bundle, whose sprites `ImageSource` names."});
    type.Attribute("ImageSource", &GUIViewBaseModel::ImageSource)
        .OmittedAt("")
        .With(DescriptionAttribute{"The name of the sprite of the atlas that it shows."});
    type.Attribute("FontPath", &GUIViewBaseModel::FontPath)
        .OmittedAt("")
        .With(DescriptionAttribute{"The font, a template of a bundle such as `OpenSansRegular`; inherited from the "
                                   "widget above when not given."});
    type.Attribute("Position", &GUIViewBaseModel::Position).OmittedAt("0,0");
    type.Attribute("Pivot", &GUIViewBaseModel::Pivot).OmittedAt(Enums::WidgetPivot::TopLeft);
    type.Attribute("Source", &GUIViewBaseModel::Source);
    type.Attribute("Rotation", &GUIViewBaseModel::Rotation).OmittedAt(0);
}

void GUIWidgetModel::Describe(TypeBuilder<GUIWidgetModel>& type) {
    type.Attribute("Depth", &GUIWidgetModel::Depth)
        .OmittedAt("0")
        .With(DescriptionAttribute{"It is drawn over the widgets of lower depth of the same panel."});
    type.Attribute("Align", &GUIWidgetModel::Align).OmittedAt(Enums::WidgetPivot::TopLeft);
    type.Attribute("InitialSize", &GUIWidgetModel::InitialSize)
        .As("Size")
        .OmittedAt("0,0")
        .With(DescriptionAttribute{"Width and height in pixels of its screen."});
    type.Attribute("Color", &GUIWidgetModel::Color)
        .OmittedAt(Model::Color::White())
        .With(DescriptionAttribute{"A tint: `r,g,b` or `r,g,b,a` from 0 to 255, or a name such as `White`."});
}

void GUIImageModel::Describe(TypeBuilder<GUIImageModel>& type) {
    type.Attribute("Tooltip", &GUIImageModel::Tooltip).With(PunctuationRuleAttribute{PunctuationRule::NoPeriod});
    type.Attribute("TileMode", &GUIImageModel::TileMode).OmittedAt(Enums::SpriteType::Sliced);
    type.Attribute("ResizeMode", &GUIImageModel::ResizeMode).OmittedAt(GUIWidgetResizeMode::Stretch);
    type.Attribute("Shader", &GUIImageModel::Shader).OmittedAt("Unlit/Transparent Colored");
    type.Element("GUIViewport", &GUIImageModel::GUIViewport);
    type.Attribute("ViewportId", &GUIImageModel::ViewportId);
    type.Attribute("TileSize", &GUIImageModel::TileSize).OmittedAt(Vector2::Zero());
    type.Attribute("ImageOffset", &GUIImageModel::ImageOffset).OmittedAt(Vector2::Zero());
    type.Attribute("BackgroundImageSource", &GUIImageModel::BackgroundImageSource).OmittedAt("");
}

ChildModels GUIImageModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), {GUIViewport});
}

void GUIRelativeImageModel::Describe(TypeBuilder<GUIRelativeImageModel>& type) {
    type.Attribute("Magnification", &GUIRelativeImageModel::Magnification).OmittedAt(1);
    type.Attribute("TexturePosition", &GUIRelativeImageModel::TexturePosition).OmittedAt(Vector2::Zero());
}

void GUILabelModel::Describe(TypeBuilder<GUILabelModel>& type) {
    type.Attribute("InitialText", &GUILabelModel::InitialText)
        .As("Text")
        .With(DescriptionAttribute{"The text, often a binding; it reads `[b]`, `[i]` and `[RRGGBB]` marks."});
    type.Attribute("AutoResizeWithLabel", &GUILabelModel::AutoResizeWithLabel).OmittedAt(false);
    type.Attribute("Overflow", &GUILabelModel::Overflow).OmittedAt(Enums::LabelOverflow::ShrinkContent);
    type.Attribute("KeepAspectRatio", &GUILabelModel::KeepAspectRatio).OmittedAt(Enums::LabelAspectRatio::Free);
    type.Attribute("TextSize", &GUILabelModel::TextSize)
        .OmittedAt(0)
        .With(DescriptionAttribute{"The size of its letters, in pixels of its screen."});
    type.Attribute("MaxLineCount", &GUILabelModel::MaxLineCount).OmittedAt(0);
    type.Attribute("Effect", &GUILabelModel::Effect).OmittedAt(Enums::LabelEffect::None);
    type.Attribute("EffectColor", &GUILabelModel::EffectColor).OmittedAt(Model::Color::Black());
    type.Field("AutoResizeOffset", &GUILabelModel::AutoResizeOffset);
    type.Attribute("AutoResizeOffsetSerialized", &GUILabelModel::GetAutoResizeOffsetSerialized,
                   &GUILabelModel::SetAutoResizeOffsetSerialized)
        .As("AutoResizeOffset")
        .OmittedAt("0,0");
    type.Field("TextOffset", &GUILabelModel::TextOffset);
    type.Attribute("TextOffsetSerialized", &GUILabelModel::GetTextOffsetSerialized,
                   &GUILabelModel::SetTextOffsetSerialized)
        .As("TextOffset")
        .OmittedAt("0,0");
    type.Attribute("Spacing", &GUILabelModel::Spacing).OmittedAt(Vector2::Zero());
}

std::optional<std::string> GUILabelModel::GetAutoResizeOffsetSerialized() const {
    return AutoResizeOffset.ToString();
}

void GUILabelModel::SetAutoResizeOffsetSerialized(std::string_view text) {
    AutoResizeOffset = Vector2::Parse(text);
    if (Id == TabletConversationLabelId) {
        AutoResizeOffset.Y = TabletConversationLabelExtraHeight;
    }
}

std::optional<std::string> GUILabelModel::GetTextOffsetSerialized() const {
    return TextOffset.ToString();
}

void GUILabelModel::SetTextOffsetSerialized(std::string_view text) {
    TextOffset = Vector2::Parse(text);
    if (Id == TabletConversationLabelId) {
        TextOffset = TabletConversationLabelTextOffset;
    }
}

void GUIMarkdownModel::Describe(TypeBuilder<GUIMarkdownModel>& type) {
    type.XmlRoot("GUIMarkdown");
    type.Attribute("HeaderFontPath", &GUIMarkdownModel::HeaderFontPath);
    type.Attribute("HeaderSpacing", &GUIMarkdownModel::HeaderSpacing).OmittedAt(1);
    type.Attribute("TextColor", &GUIMarkdownModel::TextColor).OmittedAt(Model::Color::Black());
}

void GUIVideoModel::Describe(TypeBuilder<GUIVideoModel>& type) {
    type.Attribute("VideoURL", &GUIVideoModel::VideoURL);
    type.Attribute("ResizeMode", &GUIVideoModel::ResizeMode).OmittedAt(GUIWidgetResizeMode::AlwaysFit);
    type.Attribute("Volume", &GUIVideoModel::Volume).OmittedAt(1);
    type.Attribute("IsAutoPlay", &GUIVideoModel::IsAutoPlay).OmittedAt(false);
    type.Attribute("IsAutoRepeat", &GUIVideoModel::IsAutoRepeat).OmittedAt(false);
    type.Attribute("IsTimeVisible", &GUIVideoModel::IsTimeVisible).OmittedAt(true);
    type.Attribute("IsPausable", &GUIVideoModel::IsPausable).OmittedAt(true);
}

} // namespace Zemra::Zarar::Model::GUI
