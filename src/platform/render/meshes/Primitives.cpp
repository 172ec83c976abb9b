/*
 * Builds the basic shapes on first use and keeps one shared mesh for each type, along with one
 * shared default material. Flat shapes are put together from square faces, and round ones from
 * profiles turned about the y axis. Create assembles an object from these shared pieces, so
 * objects of one type refer to the same mesh.
 */
#include "platform/render/meshes/Primitives.h"

#include "platform/physics/MeshCollider.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/materials/Material.h"

namespace Kelvo::Primitives {
namespace {

constexpr int Segments = 32;
constexpr int QuarterRings = 8;
constexpr float Radius = 0.5f;

struct Shared {
    std::map<PrimitiveType, Ref<Mesh>> Meshes;
    Ref<Material> DefaultMaterial;
};

/// A point of an outline that is turned about the y axis: x is the distance from it.
struct ProfilePoint {
    Vector2 Position;
    Vector2 Normal;
};

void AddFace(MeshData& mesh, Vector3 center, Vector3 normal, float size) {
    // The normal must be a unit vector along an axis. For one along y, the usual up would be
    // parallel to it and the cross product zero, so z serves as up instead.
    const Vector3 up = normal.y == 0 ? Vector3::Up : Vector3::Forward * normal.y;
    const Vector3 right = Vector3::Cross(normal, up);
    for (const Vector2 uv : MeshData::QuadCorners) {
        mesh.Vertices.push_back(center + (right * (uv.x - 0.5f) + up * (uv.y - 0.5f)) * size);
        mesh.Normals.push_back(normal);
        mesh.Uvs[0].push_back(uv);
    }
    // Takes the last four vertices, so it has to follow the loop that adds them.
    mesh.CloseQuad();
}

/// The profile runs from the bottom up.
void AddLathe(MeshData& mesh, const std::vector<ProfilePoint>& profile, float height) {
    for (size_t ring = 0; ring < profile.size(); ring++) {
        const auto& [position, normal] = profile[ring];
        // Each ring has 33 vertices: the last repeats the place of the first, so that the texture
        // runs on to 1 instead of back to 0. The remainder in the angle makes both places exactly
        // equal, which Mesh::GetIslands needs to join them.
        for (int segment = 0; segment <= Segments; segment++) {
            const float turn = 2 * Mathf::Pi * static_cast<float>(segment % Segments) / Segments;
            const Vector3 outwards{std::cos(turn), 0, std::sin(turn)};
            const auto index = static_cast<int>(mesh.Vertices.size());
            mesh.Vertices.push_back((outwards * position.x).WithY(position.y));
            mesh.Normals.push_back((outwards * normal.x).WithY(normal.y));
            mesh.Uvs[0].push_back({static_cast<float>(segment) / Segments, position.y / height + 0.5f});
            if (ring > 0 && segment > 0) {
                // The same segment one ring lower. In an empty mesh, ring 1 and segment 1 have
                // index 34 and below 1, which gives the triangles 0 33 34 and 0 34 1.
                const int below = index - Segments - 1;
                mesh.SubMeshes[0].insert(mesh.SubMeshes[0].end(),
                                         {below - 1, index - 1, index, below - 1, index, below});
            }
        }
    }
}

void AddCapsule(MeshData& mesh, float straightLength) {
    std::vector<ProfilePoint> profile;
    // The lower half runs from -90 degrees to 0 and the upper from 0 to 90, each moved by half the
    // straight length. The equator thus appears twice, and the strip between its two rings is the
    // straight wall, which has no height for a sphere.
    for (const int half : {-1, 0}) {
        for (int ring = 0; ring <= QuarterRings; ring++) {
            const float latitude = Mathf::Pi / 2 * static_cast<float>(half * QuarterRings + ring) / QuarterRings;
            const Vector2 normal{std::cos(latitude), std::sin(latitude)};
            profile.push_back(
                {normal * Radius + Vector2::Up * ((static_cast<float>(half) + 0.5f) * straightLength), normal});
        }
    }
    AddLathe(mesh, profile, straightLength + 2 * Radius);
}

void Build(MeshData& mesh, PrimitiveType type) {
    mesh.Reset();
    switch (type) {
    case PrimitiveType::Sphere:
        AddCapsule(mesh, 0);
        break;
    case PrimitiveType::Capsule:
        AddCapsule(mesh, 1);
        break;
    case PrimitiveType::Plane:
        AddFace(mesh, Vector3::Zero, Vector3::Up, 10);
        break;
    case PrimitiveType::Quad:
        AddFace(mesh, Vector3::Zero, Vector3::Back, 1);
        break;
    case PrimitiveType::Cylinder:
        // The caps and the wall do not share their rim vertices, because each needs its own
        // normals for a sharp edge. The bottom profile runs outwards and the top one inwards,
        // which makes both caps face away from the middle.
        AddLathe(mesh, {{{0, -1}, Vector2::Down}, {{Radius, -1}, Vector2::Down}}, 2);
        AddLathe(mesh, {{{Radius, -1}, Vector2::Right}, {{Radius, 1}, Vector2::Right}}, 2);
        AddLathe(mesh, {{{Radius, 1}, Vector2::Up}, {{0, 1}, Vector2::Up}}, 2);
        break;
    case PrimitiveType::Cube:
        for (const Vector3 side :
             {Vector3::Back, Vector3::Forward, Vector3::Left, Vector3::Right, Vector3::Up, Vector3::Down}) {
            AddFace(mesh, side / 2, side, 1);
        }
        break;
    }
}

void AddCollider(GameObject& object, PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere:
        object.AddComponent<SphereCollider>();
        break;
    case PrimitiveType::Cube:
        object.AddComponent<BoxCollider>();
        break;
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
        object.AddComponent<CapsuleCollider>();
        break;
    case PrimitiveType::Plane:
    case PrimitiveType::Quad:
        object.AddComponent<MeshCollider>().SetSharedMesh(GetMesh(type));
        break;
    }
}

} // namespace

Mesh& GetMesh(PrimitiveType type) {
    // The first request for a type inserts an empty reference, which is filled below. Map entries
    // stay in place as others are added, so this reference remains good.
    Ref<Mesh>& mesh = Global<Shared>().Meshes[type];
    if (!mesh) {
        mesh = Make<Mesh>();
        mesh->SetName(TypeOf<PrimitiveType>().FormatEnum(static_cast<int>(type)));
        Build(mesh->Edit(), type);
    }
    return *mesh;
}

Material& GetDefaultMaterial() {
    Ref<Material>& material = Global<Shared>().DefaultMaterial;
    if (!material) {
        material = Make<Material>(ShaderNames::Standard);
    }
    return *material;
}

GameObject& Create(PrimitiveType type) {
    GameObject& object = GameObject::Create(GetMesh(type).GetName());
    object.AddComponent<MeshFilter>().SetSharedMesh(GetMesh(type));
    object.AddComponent<MeshRenderer>().SetSharedMaterial(GetDefaultMaterial());
    AddCollider(object, type);
    return object;
}

} // namespace Kelvo::Primitives
