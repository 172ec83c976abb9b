/*
 * Turns one material or texture entry of a glTF file into an engine object. A material is built in
 * a fixed order: the shader is chosen from the extensions, the alpha mode and the transmission,
 * then come the factors, the maps and the culling, and last the fields in `extras`, which are laid
 * over what was set before. Its textures are fetched through the caller's function, so nothing is
 * decoded here for a material. A texture is decoded from its image, and a failure is thrown with
 * the image's number and name.
 */
#include "platform/assets/gltf/GltfMaterialReader.h"

#include "platform/assets/FieldReader.h"
#include "platform/assets/gltf/GltfFile.h"
#include "platform/assets/gltf/GltfSpace.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"

namespace Kelvo {
namespace {

/// What fully transmitting glass keeps of its colour.
constexpr float ClearGlassOpacity = 0.1f;

// Falls back when the extension or the field is absent, and also when the field holds something
// other than a number.
float ReadExtensionNumber(const tinygltf::Material& source, const char* extension, const char* name, float fallback) {
    const auto found = source.extensions.find(extension);
    const bool isGiven =
        found != source.extensions.end() && found->second.Has(name) && found->second.Get(name).IsNumber();
    return isGiven ? static_cast<float>(found->second.Get(name).GetNumberAsDouble()) : fallback;
}

Vector2 ReadPair(const tinygltf::Value& object, const char* name, Vector2 fallback) {
    // Anything but an array of exactly two entries counts as not given.
    if (!object.Has(name) || object.Get(name).ArrayLen() != 2) {
        return fallback;
    }
    const tinygltf::Value& pair = object.Get(name);
    return GltfSpace::FromNumbers<Vector2>(
        std::array{pair.Get(0).GetNumberAsDouble(), pair.Get(1).GetNumberAsDouble()});
}

/// glTF counts v from the top.
void ReadPlacement(Material& material, const tinygltf::TextureInfo& texture) {
    const auto transform = texture.extensions.find("KHR_texture_transform");
    if (transform != texture.extensions.end()) {
        const Vector2 scale = ReadPair(transform->second, "scale", Vector2::One);
        const Vector2 offset = ReadPair(transform->second, "offset", Vector2::Zero);
        // With v counted from the bottom, v * scale + offset turns into v * scale + (1 - scale -
        // offset). A scale of 0.5 with an offset of 0.25 from the top gives 1 - 0.5 - 0.25 = 0.25
        // from the bottom.
        material.SetVector(ShaderProperties::MainTexturePlacement,
                           {scale.x, scale.y, offset.x, 1 - scale.y - offset.y});
    }
}

void ReadValues(Material& material, const tinygltf::Material& source, float transmission) {
    const tinygltf::PbrMetallicRoughness& surface = source.pbrMetallicRoughness;
    // glTF colour factors are linear, while the material is given gamma colours.
    const Color base = GltfSpace::FromNumbers(surface.baseColorFactor, Color::White).Gamma();
    const float glow = ReadExtensionNumber(source, "KHR_materials_emissive_strength", "emissiveStrength", 1);
    // Transmission is shown as lowered alpha: at 0 the alpha is unchanged, at 0.5 it is multiplied
    // by 0.55 and at 1 by 0.1.
    material.SetColor(base.WithAlpha(base.a * Mathf::Lerp(1, ClearGlassOpacity, transmission)));
    // The strength scales linear light, so it has to be applied before the conversion to gamma.
    material.SetColor("_EmissionColor", (GltfSpace::FromNumbers(source.emissiveFactor, Color::Black) * glow).Gamma());
    material.SetFloat("_Metallic", static_cast<float>(surface.metallicFactor));
    material.SetFloat("_Roughness", static_cast<float>(surface.roughnessFactor));
    material.SetFloat("_NormalScale", static_cast<float>(source.normalTexture.scale));
    material.SetFloat("_OcclusionStrength", static_cast<float>(source.occlusionTexture.strength));
    material.SetFloat("_OcclusionChannel", source.occlusionTexture.texCoord > 0 ? 1 : 0);
    // In glTF the cutoff counts only in MASK mode, but the parsed material carries a value in the
    // other modes too, so it must not be passed on for them.
    material.SetFloat("_Cutoff", source.alphaMode == "MASK" ? static_cast<float>(source.alphaCutoff) : 0);
}

void ReadMaps(Material& material, const tinygltf::Material& source, const GltfTextures& textures) {
    const std::pair<const char*, int> maps[] = {
        {"_MainTex", source.pbrMetallicRoughness.baseColorTexture.index},
        {"_MetalRoughMap", source.pbrMetallicRoughness.metallicRoughnessTexture.index},
        {"_NormalMap", source.normalTexture.index},
        {"_OcclusionMap", source.occlusionTexture.index},
        {"_EmissionMap", source.emissiveTexture.index},
    };
    for (const auto& [property, texture] : maps) {
        // An absent texture has the index -1, and its property is then left alone.
        if (texture >= 0) {
            material.SetTexture(property, textures(texture));
        }
    }
    ReadPlacement(material, source.pbrMetallicRoughness.baseColorTexture);
}

std::string_view PickShader(bool isUnlit, bool isBlended) {
    if (isUnlit) {
        return isBlended ? ShaderNames::UnlitTransparent : ShaderNames::UnlitTexture;
    }
    return isBlended ? ShaderNames::StandardTransparent : ShaderNames::Standard;
}

// Any value other than these two counts as Repeat, which is also glTF's default.
TextureWrapMode WrapOf(int wrap) {
    if (wrap == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) {
        return TextureWrapMode::Clamp;
    }
    return wrap == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT ? TextureWrapMode::Mirror : TextureWrapMode::Repeat;
}

} // namespace

Ref<Material> ReadGltfMaterial(const GltfFile& file, int material, const GltfTextures& textures,
                               const FieldReader& reader) {
    const tinygltf::Material& source = GltfFile::At(file.GetModel().materials, material, "material");
    const Json& extras = file.GetExtras("materials", material);
    const float transmission = ReadExtensionNumber(source, "KHR_materials_transmission", "transmissionFactor", 0);
    // Transmission asks for a blended shader even when the alpha mode is OPAQUE, because it works
    // through the alpha.
    const std::string_view usual =
        PickShader(source.extensions.contains("KHR_materials_unlit"), source.alphaMode == "BLEND" || transmission > 0);

    // A shader named in `extras` wins over the usual one. It is settled first, since the material
    // is made from it.
    auto result = Make<Material>(reader.Read(extras, "shader", std::string(usual)));
    result->SetName(source.name);
    ReadValues(*result, source, transmission);
    ReadMaps(*result, source, textures);
    // Culling is only ever switched off here: a single-sided material keeps the cull mode it was
    // made with.
    if (source.doubleSided && result->GetState().Cull != CullMode::Off) {
        DrawState state = result->GetState();
        state.Cull = CullMode::Off;
        result->SetState(state);
    }
    reader.FillMaterial(*result, extras);
    return result;
}

Ref<Texture2D> ReadGltfTexture(const GltfFile& file, int texture) {
    const tinygltf::Model& model = file.GetModel();
    const tinygltf::Texture& source = GltfFile::At(model.textures, texture, "texture");
    const tinygltf::Image& image = GltfFile::At(model.images, source.source, "image");
    // A data URI holds the whole picture as text, so the error messages use the image's own name
    // instead.
    const bool isNamedByFile = !image.uri.empty() && !image.uri.starts_with("data:");
    const std::string imageName = Format("Image {0} (\"{1}\")", source.source, isNamedByFile ? image.uri : image.name);
    std::optional<Image> picture;
    try {
        picture = file.DecodePicture(source.source);
    } catch (const FormatException& failure) {
        throw FormatException("{0}: {1}", imageName, failure.GetMessage());
    }
    if (!picture) {
        throw FormatException("{0} is no PNG, JPEG or BMP picture.", imageName);
    }
    Ref<Texture2D> result = Make<Texture2D>(std::move(*picture));
    result->SetName(source.name.empty() ? image.name : source.name);
    // Without a sampler the texture keeps its default wrap and filter. With one, only nearest
    // magnification changes the filter.
    if (source.sampler >= 0) {
        const tinygltf::Sampler& sampler = GltfFile::At(model.samplers, source.sampler, "sampler");
        result->Wrap = WrapOf(sampler.wrapS);
        result->Filter = sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST ? FilterMode::Point : result->Filter;
    }
    return result;
}

} // namespace Kelvo
