#pragma once

#include "model/Enums.h"
#include "model/scene/ViewableModel.h"
#include "model/values/Color.h"
#include "model/values/Vector2.h"

namespace Zemra::Zarar::Model {
namespace GUI {
class GUIViewportModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model::GUI {

/// The text that editors show for the mode.
std::string_view GetDescription(GUIWidgetResizeMode mode);

/// The base of every GUI model.
class GUIBaseModel : public ViewableModel {
    OBJECT(GUIBaseModel, ViewableModel)
};

/// The sources, position and pivot of a GUI element.
class GUIViewBaseModel : public GUIBaseModel {
    OBJECT(GUIViewBaseModel, GUIBaseModel)

public:
    /// Superseded by the id.
    OptionalText Name;
    OptionalText AtlasPath;
    OptionalText ImageSource = "";
    OptionalText FontPath = "";
    /// Each part is absolute, or a percentage of the parent's size.
    OptionalText Position = "0,0";
    Enums::WidgetPivot Pivot = Enums::WidgetPivot::TopLeft;
    /// The data context: "{This}", "{EngineRoot}" or an element's id.
    OptionalText Source;
    float Rotation = 0;
};

/// A GUI element that is drawn.
class GUIWidgetModel : public GUIViewBaseModel {
    OBJECT(GUIWidgetModel, GUIViewBaseModel)

public:
    OptionalText Depth = "0";
    Enums::WidgetPivot Align = Enums::WidgetPivot::TopLeft;
    OptionalText InitialSize = "0,0";
    Model::Color Color = Model::Color::White();
};

/// A picture; also the base of labels, panels and charts.
class GUIImageModel : public GUIWidgetModel {
    OBJECT(GUIImageModel, GUIWidgetModel)

public:
    OptionalText Tooltip;
    Enums::SpriteType TileMode = Enums::SpriteType::Sliced;
    GUIWidgetResizeMode ResizeMode = GUIWidgetResizeMode::Stretch;
    OptionalText Shader = "Unlit/Transparent Colored";
    Ref<GUIViewportModel> GUIViewport;
    /// A viewport elsewhere that magnifies this image.
    OptionalText ViewportId;
    Vector2 TileSize = Vector2::Zero();
    Vector2 ImageOffset = Vector2::Zero();
    OptionalText BackgroundImageSource;

    ChildModels GetChildModels() const override;
};

/// Shows a window of a texture.
class GUIRelativeImageModel : public GUIImageModel {
    OBJECT(GUIRelativeImageModel, GUIImageModel)

public:
    double Magnification = 1;
    Vector2 TexturePosition = Vector2::Zero();
};

/// A text.
class GUILabelModel : public GUIImageModel {
    OBJECT(GUILabelModel, GUIImageModel)

public:
    OptionalText InitialText;
    bool AutoResizeWithLabel = false;
    Enums::LabelOverflow Overflow = Enums::LabelOverflow::ShrinkContent;
    Enums::LabelAspectRatio KeepAspectRatio = Enums::LabelAspectRatio::Free;
    int TextSize = 0;
    /// Zero for no limit.
    int MaxLineCount = 0;
    Enums::LabelEffect Effect = Enums::LabelEffect::None;
    Model::Color EffectColor = Model::Color::Black();
    /// Added to the size when the widget resizes with its text.
    Vector2 AutoResizeOffset;
    Vector2 TextOffset;
    /// Between characters and between lines.
    Vector2 Spacing = Vector2::Zero();

private:
    std::optional<std::string> GetAutoResizeOffsetSerialized() const;
    void SetAutoResizeOffsetSerialized(std::string_view text);
    std::optional<std::string> GetTextOffsetSerialized() const;
    void SetTextOffsetSerialized(std::string_view text);
};

/// A theory document. Its text is the document itself, or "Slug." and the slug of a wiki article.
class GUIMarkdownModel : public GUILabelModel {
    OBJECT(GUIMarkdownModel, GUILabelModel)

public:
    OptionalText HeaderFontPath;
    float HeaderSpacing = 1;
    Model::Color TextColor = Model::Color::Black();
};

/// A video player.
class GUIVideoModel : public GUIWidgetModel {
    OBJECT(GUIVideoModel, GUIWidgetModel)

public:
    OptionalText VideoURL;
    GUIWidgetResizeMode ResizeMode = GUIWidgetResizeMode::AlwaysFit;
    float Volume = 1;
    bool IsAutoPlay = false;
    bool IsAutoRepeat = false;
    bool IsTimeVisible = true;
    bool IsPausable = true;
};

} // namespace Zemra::Zarar::Model::GUI
