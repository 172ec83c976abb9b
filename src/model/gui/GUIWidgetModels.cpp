/*
 * Maps the basic widgets (pictures, labels, theory pages and videos) and the attributes common to
 * all parts of the GUI to their XML form. The Describe functions tie members to document names and
 * to the values at which they are left out, which have to equal the members' initial values, or a
 * widget would change when saved and read again. Most members are tied directly, but the two label
 * offsets pass through text getters and setters. Those setters also put one particular label of
 * the tablet into place, so they depend on its `Id` having been read already.
 */
#include "model/gui/GUIWidgetModels.h"

#include "model/Annotations.h"
#include "model/gui/GUIControlModels.h"

namespace Zemra::Zarar::Model::GUI {

namespace {

/// Published content relies on the player to move this label of the tablet into place. It works only
/// where the id stands before the offsets, as it does in every document that the player writes.
constexpr std::string_view TabletConversationLabelId = "GUI_KivtabScreen_New_NextConvoA";
// Replaces only the Y of the label's AutoResizeOffset; the X from the document stands.
constexpr float TabletConversationLabelExtraHeight = 40;
// Replaces both parts of the label's TextOffset, whatever the document gives.
constexpr Vector2 TabletConversationLabelTextOffset{-340, 0};

} // namespace

// For a box of 200 by 100 and a picture of 50 by 50, Stretch draws 200 by 100, FitIfBigger 50 by
// 50 and AlwaysFit 100 by 100. With a picture of 400 by 400 the last two agree on 100 by 100. The
// returned views point at string literals, so they stay valid for the whole run.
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
    // Reached only by a value that is none of the enumerators, such as one made by a cast. The
    // switch has no default, which lets a compiler warn when a new mode lacks a case.
    return "";
}

void GUIViewBaseModel::Describe(TypeBuilder<GUIViewBaseModel>& type) {
    DescribeElement(type,
                    "The attributes of every part of the GUI: its place in its panel and what its bindings read from.");
    type.Attribute("Name", &GUIViewBaseModel::Name)
        .With(DescriptionAttribute{"An old name of the widget; its `Id` is used in its place."});
    type.Attribute("AtlasPath", &GUIViewBaseModel::AtlasPath)
        .With(DescriptionAttribute{"The atlas, a template of a bundle, whose sprites `ImageSource` names."});
    type.Attribute("ImageSource", &GUIViewBaseModel::ImageSource)
        .OmittedAt("")
        .With(DescriptionAttribute{"The name of the sprite of the atlas that it shows."});
    // When no widget or panel above gives a font either, the DefaultFont of GUICollectionModel
    // applies.
    type.Attribute("FontPath", &GUIViewBaseModel::FontPath)
        .OmittedAt("")
        .With(DescriptionAttribute{"The font, a template of a bundle such as `OpenSansRegular`; inherited from the "
                                   "widget above when not given."});
    // The default is a text and not a Vector2, since a part may be a percentage: `50%,20` in a
    // panel 400 pixels wide stands 200 pixels across and 20 down.
    type.Attribute("Position", &GUIViewBaseModel::Position)
        .OmittedAt("0,0")
        .With(DescriptionAttribute{
            "Where it stands in its panel, `x,y`: each in pixels, or a percentage of the panel such as `50%`."});
    // Works together with Align of GUIWidgetModel: Pivot picks the point of the widget, Align the
    // point of the panel. With both at TopLeft, a `Position` of `10,20` sets the two top left
    // corners 10 and 20 pixels apart.
    type.Attribute("Pivot", &GUIViewBaseModel::Pivot)
        .OmittedAt(Enums::WidgetPivot::TopLeft)
        .With(DescriptionAttribute{"The point of the widget that stands at `Position`."});
    type.Attribute("Source", &GUIViewBaseModel::Source)
        .With(DescriptionAttribute{"What its bindings read from: `{This}`, `{EngineRoot}` or the `Id` of an element.",
                                   "{EngineRoot}"});
    type.Attribute("Rotation", &GUIViewBaseModel::Rotation)
        .OmittedAt(0)
        .With(DescriptionAttribute{"Its turn in degrees."});
}

void GUIWidgetModel::Describe(TypeBuilder<GUIWidgetModel>& type) {
    DescribeElement(type, "The attributes of a widget: its size, depth and tint.");
    type.Attribute("Depth", &GUIWidgetModel::Depth)
        .OmittedAt("0")
        .With(DescriptionAttribute{"It is drawn over the widgets of lower depth of the same panel."});
    type.Attribute("Align", &GUIWidgetModel::Align)
        .OmittedAt(Enums::WidgetPivot::TopLeft)
        .With(DescriptionAttribute{"The point of the panel by which `Position` places the widget."});
    // The member is InitialSize but documents say `Size`. Renaming the member is harmless to them,
    // while changing the As name would stop existing documents from matching.
    type.Attribute("InitialSize", &GUIWidgetModel::InitialSize)
        .As("Size")
        .OmittedAt("0,0")
        .With(DescriptionAttribute{"Width and height in pixels of its screen."});
    // The type is written `Model::Color` because inside this class the plain name Color means the
    // member.
    type.Attribute("Color", &GUIWidgetModel::Color)
        .OmittedAt(Model::Color::White())
        .With(DescriptionAttribute{"A tint: `r,g,b` or `r,g,b,a` from 0 to 255, or a name such as `White`."});
}

void GUIImageModel::Describe(TypeBuilder<GUIImageModel>& type) {
    DescribeElement(type, "A widget that shows a picture.");
    type.Attribute("Tooltip", &GUIImageModel::Tooltip)
        .With(PunctuationRuleAttribute{PunctuationRule::NoPeriod})
        .With(DescriptionAttribute{"A tooltip shown while the pointer is over it, without a closing period.", "Close"});
    type.Attribute("TileMode", &GUIImageModel::TileMode)
        .OmittedAt(Enums::SpriteType::Sliced)
        .With(DescriptionAttribute{"How the picture fills its box: `Simple` stretched, `Sliced` with fixed borders, "
                                   "`Tiled` repeated, `Filled` in part."});
    type.Attribute("ResizeMode", &GUIImageModel::ResizeMode)
        .OmittedAt(GUIWidgetResizeMode::Stretch)
        .With(DescriptionAttribute{"`Stretch` fills the box, `AlwaysFit` fits the picture into it whole, `FitIfBigger` "
                                   "only shrinks one too big."});
    type.Attribute("Shader", &GUIImageModel::Shader)
        .OmittedAt("Unlit/Transparent Colored")
        .With(DescriptionAttribute{"The shader that draws the picture."});
    type.Element("GUIViewport", &GUIImageModel::GUIViewport)
        .With(DescriptionAttribute{"A magnifier over the picture."});
    type.Attribute("ViewportId", &GUIImageModel::ViewportId)
        .With(DescriptionAttribute{"The `Id` of a viewport that shows this picture enlarged.", "Magnifier"});
    // Has a meaning only when TileMode is `Tiled`.
    type.Attribute("TileSize", &GUIImageModel::TileSize)
        .OmittedAt(Vector2::Zero())
        .With(DescriptionAttribute{"The width and height in pixels of one tile of a `Tiled` picture."});
    type.Attribute("ImageOffset", &GUIImageModel::ImageOffset)
        .OmittedAt(Vector2::Zero())
        .With(DescriptionAttribute{"How far, in pixels, the picture stands from the widget's place."});
    type.Attribute("BackgroundImageSource", &GUIImageModel::BackgroundImageSource)
        .OmittedAt("")
        .With(DescriptionAttribute{"A picture drawn behind it.", "Panel"});
}

// The viewport is a nested model, so it must be reported here to be found by code that walks the
// tree. Panels build on this class, so theirs is reported by the same call.
ChildModels GUIImageModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), GUIViewport);
}

void GUIRelativeImageModel::Describe(TypeBuilder<GUIRelativeImageModel>& type) {
    DescribeElement(type, "A picture of which only a part shows, enlarged.");
    type.Attribute("Magnification", &GUIRelativeImageModel::Magnification)
        .OmittedAt(1)
        .With(DescriptionAttribute{"How many times enlarged the part of the picture shows."});
    type.Attribute("TexturePosition", &GUIRelativeImageModel::TexturePosition)
        .OmittedAt(Vector2::Zero())
        .With(DescriptionAttribute{"Which part of the picture shows, from `0,0` to `1,1`."});
}

void GUILabelModel::Describe(TypeBuilder<GUILabelModel>& type) {
    DescribeElement(type, "A widget that shows a text, which may be a binding.");
    // As with `Size`, the document name `Text` differs from the member's name.
    type.Attribute("InitialText", &GUILabelModel::InitialText)
        .As("Text")
        .With(DescriptionAttribute{"The text, often a binding; it reads `[b]`, `[i]` and `[RRGGBB]` marks. A binding "
                                   "reads from the label's `DataContext`, its own or a panel's above it, unless it "
                                   "names `ElementId=Engine`."});
    type.Attribute("AutoResizeWithLabel", &GUILabelModel::AutoResizeWithLabel)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The widget grows and shrinks with its text."});
    type.Attribute("Overflow", &GUILabelModel::Overflow)
        .OmittedAt(Enums::LabelOverflow::ShrinkContent)
        .With(DescriptionAttribute{"What a text too long for its box does: `ShrinkContent` shrinks its letters, "
                                   "`ClampContent` is cut, the `Resize` kinds grow the box."});
    type.Attribute("KeepAspectRatio", &GUILabelModel::KeepAspectRatio)
        .OmittedAt(Enums::LabelAspectRatio::Free)
        .With(DescriptionAttribute{"Whether its width follows its height, or its height its width."});
    type.Attribute("TextSize", &GUILabelModel::TextSize)
        .OmittedAt(0)
        .With(DescriptionAttribute{"The size of its letters, in pixels of its screen."});
    // Here 0 does not mean no lines but no limit, so a label without the attribute may run to any
    // number of lines.
    type.Attribute("MaxLineCount", &GUILabelModel::MaxLineCount)
        .OmittedAt(0)
        .With(DescriptionAttribute{"The most lines of text that it shows; 0 for no limit."});
    type.Attribute("Effect", &GUILabelModel::Effect)
        .OmittedAt(Enums::LabelEffect::None)
        .With(DescriptionAttribute{"A `Shadow` or an `Outline` round the letters."});
    // Has no visible use while Effect is None.
    type.Attribute("EffectColor", &GUILabelModel::EffectColor)
        .OmittedAt(Model::Color::Black())
        .With(DescriptionAttribute{"The colour of that shadow or outline."});
    // Registers the Vector2 member itself. The attribute below carries the same value as text
    // under the same document name, so that reading goes through the setter, which can adjust it.
    type.Field("AutoResizeOffset", &GUILabelModel::AutoResizeOffset);
    type.Attribute("AutoResizeOffsetSerialized", &GUILabelModel::GetAutoResizeOffsetSerialized,
                   &GUILabelModel::SetAutoResizeOffsetSerialized)
        .As("AutoResizeOffset")
        .OmittedAt("0,0")
        .With(DescriptionAttribute{"Pixels, `x,y`, added to its size when it grows with its text."});
    // Split in the same way as AutoResizeOffset, and for the same reason: the setter may replace
    // what was read.
    type.Field("TextOffset", &GUILabelModel::TextOffset);
    type.Attribute("TextOffsetSerialized", &GUILabelModel::GetTextOffsetSerialized,
                   &GUILabelModel::SetTextOffsetSerialized)
        .As("TextOffset")
        .OmittedAt("0,0")
        .With(DescriptionAttribute{"How far, `x,y` in pixels, the text stands from the widget's place."});
    type.Attribute("Spacing", &GUILabelModel::Spacing)
        .OmittedAt(Vector2::Zero())
        .With(DescriptionAttribute{"Pixels between letters and between lines, `x,y`."});
}

// Returns a text even for a zero offset, so leaving out a zero rests on ToString writing it
// exactly as the `0,0` given to OmittedAt.
std::optional<std::string> GUILabelModel::GetAutoResizeOffsetSerialized() const {
    return AutoResizeOffset.ToString();
}

// For the tablet's label, `12,5` becomes 12 and 40; for any other label it stays 12 and 5.
// Assigning AutoResizeOffset directly skips this step.
void GUILabelModel::SetAutoResizeOffsetSerialized(std::string_view text) {
    AutoResizeOffset = Vector2::Parse(text);
    // Compares the `Id` as it is at this moment. If the `Id` is set later, the offset from the
    // document stays and nothing corrects it afterwards.
    if (Id == TabletConversationLabelId) {
        AutoResizeOffset.Y = TabletConversationLabelExtraHeight;
    }
}

std::optional<std::string> GUILabelModel::GetTextOffsetSerialized() const {
    return TextOffset.ToString();
}

// For the tablet's label, `12,5` becomes -340 and 0. The getter then returns the replaced value,
// so saving and reading it again gives the same result.
void GUILabelModel::SetTextOffsetSerialized(std::string_view text) {
    TextOffset = Vector2::Parse(text);
    // Comes after the parse, which would otherwise overwrite the fixed offset.
    if (Id == TabletConversationLabelId) {
        TextOffset = TabletConversationLabelTextOffset;
    }
}

void GUIMarkdownModel::Describe(TypeBuilder<GUIMarkdownModel>& type) {
    DescribeElement(type, "A theory page: rich text written in HTML, or a wiki article.");
    type.XmlRoot("GUIMarkdown");
    type.Attribute("HeaderFontPath", &GUIMarkdownModel::HeaderFontPath)
        .With(DescriptionAttribute{"The font of the page's headings."});
    // A share and not a number of pixels: below a heading 30 pixels high, 1 leaves 30 pixels and
    // 0.5 leaves 15.
    type.Attribute("HeaderSpacing", &GUIMarkdownModel::HeaderSpacing)
        .OmittedAt(1)
        .With(DescriptionAttribute{"The room below a heading, as a share of the heading's height."});
    type.Attribute("TextColor", &GUIMarkdownModel::TextColor)
        .OmittedAt(Model::Color::Black())
        .With(DescriptionAttribute{"The colour of the page's text."});
}

void GUIVideoModel::Describe(TypeBuilder<GUIVideoModel>& type) {
    DescribeElement(type, "A widget that plays a video.");
    type.Attribute("VideoURL", &GUIVideoModel::VideoURL)
        .With(DescriptionAttribute{"The file or address of the video.", "Videos/Titration.ogv"});
    // The value left out here is AlwaysFit, while for a picture it is Stretch. A video that is to
    // fill its box must therefore say so, and a video without the attribute keeps its proportions.
    type.Attribute("ResizeMode", &GUIVideoModel::ResizeMode)
        .OmittedAt(GUIWidgetResizeMode::AlwaysFit)
        .With(DescriptionAttribute{"`Stretch` fills the box, `AlwaysFit` fits the video into it whole, `FitIfBigger` "
                                   "only shrinks one too big."});
    type.Attribute("Volume", &GUIVideoModel::Volume)
        .OmittedAt(1)
        .With(DescriptionAttribute{"How loud it plays, from 0 to 1."});
    type.Attribute("IsAutoPlay", &GUIVideoModel::IsAutoPlay)
        .OmittedAt(false)
        .With(DescriptionAttribute{"It plays as soon as it is shown."});
    type.Attribute("IsAutoRepeat", &GUIVideoModel::IsAutoRepeat)
        .OmittedAt(false)
        .With(DescriptionAttribute{"It starts again at its end."});
    // This flag and IsPausable are left out at true, the opposite of the two flags above, so a
    // document names them only to turn them off.
    type.Attribute("IsTimeVisible", &GUIVideoModel::IsTimeVisible)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The time played shows."});
    type.Attribute("IsPausable", &GUIVideoModel::IsPausable)
        .OmittedAt(true)
        .With(DescriptionAttribute{"The learner may pause it."});
}

// Registers a description and no attributes.
void GUIBaseModel::Describe(TypeBuilder<GUIBaseModel>& type) {
    DescribeElement(type, "The attributes of every part of the GUI.");
}

} // namespace Zemra::Zarar::Model::GUI
