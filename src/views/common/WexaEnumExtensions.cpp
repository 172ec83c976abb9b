/*
 * Turns the model's enumerations into the widget kit's by matching member names, and a pivot into
 * a direction. The overloads differ only in the types they pair, so the numbers of the two
 * enumerations may differ, but renaming a member on one side makes its conversion throw at run
 * time, not at compile time.
 */
#include "views/common/WexaEnumExtensions.h"

namespace Zemra::Zarar::Helpers::Extensions::WexaEnumExtensions {

Kelvo::TextOverflow ToWexaEnum(Model::Enums::LabelOverflow value) {
    return ToSameName<Kelvo::TextOverflow>(value);
}

Kelvo::BarDirection ToWexaEnum(Model::Enums::Direction value) {
    return ToSameName<Kelvo::BarDirection>(value);
}

Kelvo::AspectRule ToWexaEnum(Model::Enums::LabelAspectRatio value) {
    return ToSameName<Kelvo::AspectRule>(value);
}

Kelvo::Pivot ToWexaEnum(Model::Enums::WidgetPivot value) {
    return ToSameName<Kelvo::Pivot>(value);
}

Kelvo::SpriteType ToWexaEnum(Model::Enums::SpriteType value) {
    return ToSameName<Kelvo::SpriteType>(value);
}

Kelvo::TextEffect ToWexaEnum(Model::Enums::LabelEffect value) {
    return ToSameName<Kelvo::TextEffect>(value);
}

Kelvo::PanelClipping ToWexaEnum(Model::Enums::Clipping value) {
    return ToSameName<Kelvo::PanelClipping>(value);
}

Kelvo::ScrollBarVisibility ToWexaEnum(Model::Enums::ScrollBarShowCondition value) {
    return ToSameName<Kelvo::ScrollBarVisibility>(value);
}

Kelvo::TextAlignment ToWexaEnum(Model::Enums::TextAlignment value) {
    return ToSameName<Kelvo::TextAlignment>(value);
}

Kelvo::Vector2 ToVector2(Kelvo::Pivot pivot) {
    // Relies on the pivots being numbered without gaps from TopLeft to BottomRight; a number
    // outside, such as one cast from an integer, gives zero.
    const bool isPivot = pivot >= Kelvo::Pivot::TopLeft && pivot <= Kelvo::Pivot::BottomRight;
    return isPivot ? Kelvo::GetPivotDirection(pivot) : Kelvo::Vector2::Zero;
}

} // namespace Zemra::Zarar::Helpers::Extensions::WexaEnumExtensions
