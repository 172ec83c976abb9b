#pragma once

#include "platform/math/Math.h"
#include "platform/render/materials/Shader.h"

namespace Kelvo {

class Camera;
class Material;
class Mesh;
class Renderer;

/// One sub-mesh with one material. What it points to must stay as it is until the camera has drawn.
struct Draw {
    const Mesh* Geometry = nullptr;
    int SubMesh = 0;
    const Material* Look = nullptr;
    /// Values that go before the material's, such as a texture, "_ClipRect" or "_ClipSoftness".
    const ShaderValues* Overrides = nullptr;
    Matrix4x4 Placement;
    int SortingOrder = 0;
    /// Sorts the draw as if it were this much farther away.
    float DistanceBias = 0;
};

/// Whether the look's shader places the vertices itself, as a batch's does, so that the bounds of what it draws say
/// nothing of where it lies.
bool IsPlacedByShader(const Material& look);

/// What one camera draws, in order: by render queue, then sorting order, then the distance of the renderer's bounds.
/// Draws of one renderer that agree in those keep the order of adding, which is how a widget panel lays its batches
/// over each other. The list keeps its memory from frame to frame.
class DrawList {
public:
    /// A draw with what the list has worked out about it.
    struct Item : Draw {
        const Renderer* Source = nullptr;
        Bounds WorldBounds;
        DrawState State;
        int Queue = 0;
    };

    /// Replaces the list by the sorted draws of the renderers that the camera sees.
    void CollectVisible(const Camera& camera);

    /// Replaces the list by the solid draws that may throw a shadow into a box of the light's space.
    void CollectShadowCasters(const Camera& camera, const Matrix4x4& worldToLight, const Bounds& region);

    const Camera& GetCamera() const { return *_camera; }
    void Add(const Draw& draw);

    int GetCount() const { return static_cast<int>(_order.size()); }
    const Item& operator[](int place) const { return _items[_order[place].Index]; }

private:
    /// Queue, sorting order, distance and the source's serial as unsigned words that compare as those do, most
    /// significant first, and the index of the item, which settles ties in the order of adding.
    struct Key {
        std::array<uint32_t, 5> Words;
        int Index;

        auto operator<=>(const Key&) const = default;
    };

    static void ReadAhead(const std::vector<Ref<Renderer>>& renderers, size_t place);
    void Begin(const Camera& camera, bool isForShadows);
    void Ask(Renderer& renderer, const Bounds& bounds);
    void Sort();

    const Camera* _camera = nullptr;
    Vector3 _eye;
    Vector3 _forward;
    bool _isForShadows = false;
    const Renderer* _source = nullptr;
    Bounds _sourceBounds;
    std::vector<Item> _items;
    std::vector<Key> _order;
    std::vector<Key> _sorting;
};

} // namespace Kelvo
