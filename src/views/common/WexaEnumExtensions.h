#pragma once

#include "model/Enums.h"
#include "platform/widgets/controls/Sliders.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/graphics/SpriteShape.h"
#include "platform/widgets/graphics/UILabel.h"
#include "platform/widgets/layout/UIScrollView.h"

/// From the enumerations of the model to those of the widget kit. A member that the kit lacks throws.
namespace Zemra::Zarar::Helpers::Extensions::WexaEnumExtensions {

inline constexpr const char* DEFAULT_EXCEPTION_MESSAGE = "Enum of Type {0} for {1}, is not yet supported";

template <class Target, class Source>
Target ToSameName(Source value) {
    const std::string name = ToText(value);
    for (const Enumerator& member : TypeOf<Target>().GetEnumerators()) {
        if (member.Name == name) {
            return static_cast<Target>(member.Number);
        }
    }
    throw Exception(DEFAULT_EXCEPTION_MESSAGE, name, TypeOf<Source>().GetFullName());
}

Kelvo::TextOverflow ToWexaEnum(Model::Enums::LabelOverflow value);
Kelvo::BarDirection ToWexaEnum(Model::Enums::Direction value);
Kelvo::AspectRule ToWexaEnum(Model::Enums::LabelAspectRatio value);
Kelvo::Pivot ToWexaEnum(Model::Enums::WidgetPivot value);
Kelvo::SpriteType ToWexaEnum(Model::Enums::SpriteType value);
Kelvo::TextEffect ToWexaEnum(Model::Enums::LabelEffect value);
Kelvo::PanelClipping ToWexaEnum(Model::Enums::Clipping value);
Kelvo::ScrollBarVisibility ToWexaEnum(Model::Enums::ScrollBarShowCondition value);
Kelvo::TextAlignment ToWexaEnum(Model::Enums::TextAlignment value);

/// From (-1, -1) for the bottom left to (1, 1) for the top right; (0, 0) for a value that is no pivot.
Kelvo::Vector2 ToVector2(Kelvo::Pivot pivot);

} // namespace Zemra::Zarar::Helpers::Extensions::WexaEnumExtensions
