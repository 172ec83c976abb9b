#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Material;
class Renderer;
} // namespace Kelvo

namespace Zemra::Zarar::Shared::Components {

/// Named sets of materials for one renderer; the states of an element choose among them.
class MaterialStates : public Kelvo::Component {
    OBJECT(MaterialStates, Kelvo::Component)

public:
    struct MaterialList {
        VALUE_TYPE(MaterialList)
        static void Describe(TypeBuilder<MaterialList>& type);

        std::string Id;
        std::vector<Ref<Kelvo::Material>> Materials;
    };

    /// Both throw for an unknown id.
    void ChangeMaterial(const std::string& id);
    const std::vector<Ref<Kelvo::Material>>& GetMaterials(const std::string& id) const;

    Weak<Kelvo::Renderer> TargetRenderer;
    std::vector<MaterialList> Materials;
};

/// The skin colours that a pair of hands can have, and the materials that show them.
class SkinColorConfig : public Kelvo::Component {
    OBJECT(SkinColorConfig, Kelvo::Component)

public:
    struct SkinColor {
        VALUE_TYPE(SkinColor)
        static void Describe(TypeBuilder<SkinColor>& type);

        std::string Id;
        Kelvo::Color Color;
    };

    /// The first two throw when there is no such colour.
    void ChangeSkinColor(int index);
    void ChangeSkinColor(std::string_view id);
    void ChangeSkinColor(const SkinColor& skinColor);

    std::vector<SkinColor> SkinColors;
    std::vector<Ref<Kelvo::Material>> Materials;

private:
    void RequireColors() const;
};

} // namespace Zemra::Zarar::Shared::Components
