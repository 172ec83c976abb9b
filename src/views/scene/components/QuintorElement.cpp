/*
 * Pairs the fields of three element components with string names through TypeBuilder, and owns the
 * one empty list that stands for having no variants.
 */
#include "views/scene/components/QuintorElement.h"

void QuintorElement::Describe(TypeBuilder<QuintorElement>& type) {
    type.Field("Type", &QuintorElement::Type)
        .Field("AnimatorState", &QuintorElement::AnimatorState)
        .Field("VariantStates", &QuintorElement::VariantStates)
        .Field("ActiveVariant", &QuintorElement::ActiveVariant)
        .Field("BlendValue", &QuintorElement::BlendValue)
        .Field("RotationInHand", &QuintorElement::RotationInHand)
        .Field("IsPickUpFromTop", &QuintorElement::IsPickUpFromTop)
        .Field("IsStatic", &QuintorElement::IsStatic)
        .Field("DoNotCutContentMesh", &QuintorElement::DoNotCutContentMesh)
        .Field("ExaminableOption", &QuintorElement::ExaminableOption)
        .Field("LookAtTarget", &QuintorElement::LookAtTarget);
}

// The local static is built on the first call, so no other file's static initialisation can meet
// it unbuilt. It lives until the program ends, so the returned reference can be kept.
const std::vector<std::string>& QuintorElement::EmptyStringArray() {
    static const std::vector<std::string> empty;
    return empty;
}

// Lists only the field that this class adds; those it inherits are listed in
// QuintorElement::Describe.
void UIPlaceholderConfiguration::Describe(TypeBuilder<UIPlaceholderConfiguration>& type) {
    type.Field("UseClosurePivot", &UIPlaceholderConfiguration::UseClosurePivot);
}

// The names match the members letter for letter, so those of the last three keep their m_ prefix.
void QuintorAssetsMetaData::Describe(TypeBuilder<QuintorAssetsMetaData>& type) {
    type.Field("CategoriesFlag", &QuintorAssetsMetaData::CategoriesFlag)
        .Field("StatusFlag", &QuintorAssetsMetaData::StatusFlag)
        .Field("SelectedCategories", &QuintorAssetsMetaData::SelectedCategories)
        .Field("SelectedStatus", &QuintorAssetsMetaData::SelectedStatus)
        .Field("m_Keywords", &QuintorAssetsMetaData::m_Keywords)
        .Field("m_Thumbnail_URL", &QuintorAssetsMetaData::m_Thumbnail_URL)
        .Field("m_Functionalities", &QuintorAssetsMetaData::m_Functionalities);
}
