/*
 * Switches a renderer between named sets of materials, and gives a group of materials one colour
 * out of a list. Both classes look up the entry first and throw when it is not there, before they
 * change anything.
 */
#include "views/shared/MaterialSets.h"

#include "kit/text/Text.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"

namespace Zemra::Zarar::Shared::Components {

void MaterialStates::MaterialList::Describe(TypeBuilder<MaterialList>& type) {
    type.Field("Id", &MaterialList::Id).Field("Materials", &MaterialList::Materials);
}

void MaterialStates::Describe(TypeBuilder<MaterialStates>& type) {
    type.Field("TargetRenderer", &MaterialStates::TargetRenderer)
        .Field("Materials", &MaterialStates::Materials)
        .Method("ChangeMaterial", &MaterialStates::ChangeMaterial);
}

void MaterialStates::ChangeMaterial(const std::string& id) {
    const auto& materials = GetMaterials(id);
    // TargetRenderer must be set by now, as it is used without a check.
    TargetRenderer->SetSharedMaterials(materials);
}

// The first entry with exactly this id is taken, case included. The reference points into
// Materials and holds just until that list changes.
const std::vector<Ref<Kelvo::Material>>& MaterialStates::GetMaterials(const std::string& id) const {
    if (const auto found = std::ranges::find(Materials, id, &MaterialList::Id); found != Materials.end()) {
        return found->Materials;
    }
    std::vector<std::string> ids;
    std::ranges::transform(Materials, std::back_inserter(ids), &MaterialList::Id);
    throw Exception("Cannot find Materials with Id '{0}', available materials are: {1}", id, Text::Join(",", ids));
}

void SkinColorConfig::SkinColor::Describe(TypeBuilder<SkinColor>& type) {
    type.Field("Id", &SkinColor::Id).Field("Color", &SkinColor::Color);
}

void SkinColorConfig::Describe(TypeBuilder<SkinColorConfig>& type) {
    type.Field("SkinColors", &SkinColorConfig::SkinColors).Field("Materials", &SkinColorConfig::Materials);
}

void SkinColorConfig::ChangeSkinColor(int index) {
    // Comes first so that an empty list gets its own message and not the one for a bad index.
    RequireColors();
    // With three colours the valid indexes are 0 to 2.
    if (index < 0 || index >= std::ssize(SkinColors)) {
        throw Exception("Index of Skin Colors is out of bound.");
    }
    ChangeSkinColor(SkinColors[static_cast<size_t>(index)]);
}

void SkinColorConfig::ChangeSkinColor(std::string_view id) {
    RequireColors();
    const auto found = std::ranges::find(SkinColors, id, &SkinColor::Id);
    if (found == SkinColors.end()) {
        throw Exception("Skin Color with Id {0} is not found.", id);
    }
    ChangeSkinColor(*found);
}

// Both lookups end here. The colour is set on the listed materials themselves, so whatever else
// uses them changes too. With no materials nothing happens.
void SkinColorConfig::ChangeSkinColor(const SkinColor& skinColor) {
    for (const auto& material : Materials) {
        material->SetColor(skinColor.Color);
    }
}

void SkinColorConfig::RequireColors() const {
    if (SkinColors.empty()) {
        throw Exception("Skin Colors not available.");
    }
}

} // namespace Zemra::Zarar::Shared::Components
