#include "platform/assets/gltf/GltfNodeReader.h"

#include "platform/assets/FieldReader.h"
#include "platform/assets/gltf/GltfFile.h"
#include "platform/assets/gltf/GltfSpace.h"
#include "platform/math/Mathf.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Light.h"
#include "platform/scene/Transform.h"

namespace Kelvo {
namespace {

using GltfSpace::FromNumbers;
using GltfSpace::ToScene;

void ReadPose(Transform& transform, const tinygltf::Node& node) {
    if (node.matrix.empty()) {
        transform.SetLocalPosition(ToScene(FromNumbers<Vector3>(node.translation)));
        transform.SetLocalRotation(ToScene(FromNumbers<Quaternion>(node.rotation)).Normalized());
        transform.SetLocalScale(FromNumbers(node.scale, Vector3::One));
        return;
    }
    const Matrix4x4 matrix = ToScene(FromNumbers<Matrix4x4>(node.matrix));
    transform.SetLocalPosition(matrix.GetPosition());
    transform.SetLocalRotation(matrix.GetRotation());
    transform.SetLocalScale(matrix.GetScale());
}

int ReadLayer(const Json& json, const FieldReader& reader) {
    const int layer = json.is_string() ? Layers::NameToLayer(json.get<std::string>()) : reader.Read<int>(json);
    if (Layers::MaskOf(layer) == 0) {
        throw FormatException("There is no layer {0}.", WriteJson(json));
    }
    return layer;
}

void ReadCamera(Camera& camera, const tinygltf::Camera& source) {
    camera.IsOrthographic = source.type == "orthographic";
    const double far = camera.IsOrthographic ? source.orthographic.zfar : source.perspective.zfar;
    camera.NearClipPlane =
        static_cast<float>(camera.IsOrthographic ? source.orthographic.znear : source.perspective.znear);
    camera.FarClipPlane = far > 0 ? static_cast<float>(far) : camera.FarClipPlane;
    if (camera.IsOrthographic) {
        camera.OrthographicSize = static_cast<float>(source.orthographic.ymag);
    } else {
        camera.FieldOfView = static_cast<float>(source.perspective.yfov) * Mathf::Rad2Deg;
    }
}

/// glTF gives a sun in lux and a lamp in candela. Without an exposure to set, they are shown as the exporter that
/// writes them shows them: Blender writes a watt as 683 lumens and shows a matte surface that receives 1 W/m2 at 1 / pi
/// of its colour, which a `Light` of intensity 1 lights to its full colour. So 683 pi lux from the sun, or 683 pi cd
/// at 1 m from a lamp, light as an intensity of 1.
constexpr float LuxForIntensity = 683 * Mathf::Pi;

void ReadLight(Light& light, const tinygltf::Light& source) {
    const std::optional<int64_t> kind = TypeOf<LightType>().ParseEnum(source.type, true);
    light.Kind = kind ? static_cast<LightType>(*kind) : LightType::Point;
    light.Tint = FromNumbers(source.color, Color::White).Gamma();
    light.Intensity = static_cast<float>(source.intensity) / LuxForIntensity;
    light.Range = source.range > 0 ? static_cast<float>(source.range) : light.Range;
    light.SpotAngle = 2 * static_cast<float>(source.spot.outerConeAngle) * Mathf::Rad2Deg;
}

} // namespace

void ReadGltfNode(GameObject& object, const GltfFile& file, int node, const FieldReader& reader) {
    const tinygltf::Model& model = file.GetModel();
    const tinygltf::Node& source = model.nodes[node];
    const Json& extras = file.GetExtras("nodes", node);
    ReadPose(object.GetTransform(), source);
    object.SetTag(reader.Read(extras, "tag", object.GetTag()));
    object.SetStatic(reader.Read(extras, "static", false));
    object.SetActive(reader.Read(extras, "active", true));
    if (extras.contains("layer")) {
        object.SetLayer(ReadLayer(extras["layer"], reader));
    }
    if (source.camera >= 0) {
        ReadCamera(object.AddComponent<Camera>(), GltfFile::At(model.cameras, source.camera, "camera"));
    }
    if (const auto lamp = source.extensions.find("KHR_lights_punctual");
        lamp != source.extensions.end() && lamp->second.Has("light")) {
        ReadLight(object.AddComponent<Light>(),
                  GltfFile::At(model.lights, lamp->second.Get("light").GetNumberAsInt(), "light"));
    }
}

} // namespace Kelvo
