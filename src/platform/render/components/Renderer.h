#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/materials/ShaderValues.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class DrawList;
class Material;
class Mesh;
struct Draw;

ENUM(ShadowCastingMode, Off, On, ShadowsOnly);

/// Something that cameras draw. A subclass says where it is and adds its draws to a camera's list.
class Renderer : public Component {
    OBJECT(Renderer, Component)

public:
    /// In world space; real also without a window.
    virtual Bounds GetBounds() const = 0;

    /// Adds points in world space around which all that it draws lies: where a camera shows them is where the eye sees
    /// it, which the corners of its bounds overstate for a round or a slanted thing seen from above or aside. The
    /// corners of the bounds unless a subclass knows better.
    virtual void AddOutline(std::vector<Vector3>& points) const;

    /// Adds those points of the outline, each as `AddOutline` adds it, that can be outermost as a camera sees them:
    /// the least and the greatest that it shows of these are those of the whole outline, to the last bit. The whole
    /// outline unless a subclass knows its hull. In the own space of `space` where one is given: a mesh takes its
    /// points there with one matrix (`Transform::GetMatrixInto`), so that those of a thing held below `space` stay
    /// the same, to the last bit, as the two move together.
    virtual void AddOutermostOfOutline(std::vector<Vector3>& points, Ptr<const Transform> space = nullptr) const;

    /// The mean of the points that `AddOutline` adds, and how many they are: found without taking each point into the
    /// world where the mesh knows its own. In the own space of `space` where one is given.
    struct OutlineMiddle {
        Vector3 Point;
        size_t Count = 0;
    };
    virtual OutlineMiddle GetOutlineMiddle(Ptr<const Transform> space = nullptr) const;

    /// What the outline and its middle are found from, as they are now: where the renderer stands in the world and
    /// the mesh that it outlines, or the bits of the bounds whose corners are its outline. Where two keys are equal,
    /// so are the outlines, to the last bit; a caller that keeps what it worked out from an outline finds it again
    /// only when the key has changed. None unless the subclass knows what its outline is found from.
    struct OutlineKey {
        std::uint64_t PoseVersion = 0;
        Weak<Mesh> Outlined;
        std::uint32_t MeshVersion = 0;
        std::array<std::uint32_t, 6> Box{};
        /// The bits of the matrix into a space, for a key in that space.
        std::array<std::uint32_t, 12> Placement{};
        bool operator==(const OutlineKey&) const = default;
    };
    virtual std::optional<OutlineKey> GetOutlineKey() const;
    /// The same for the outline in the own space of `space`, as `AddOutermostOfOutline` gives it there: a mesh's is
    /// its mesh and the matrix into that space, which stays while the two move together. None unless the subclass
    /// knows it.
    virtual std::optional<OutlineKey> GetOutlineKeyIn(const Transform& space) const;
    /// The key of an outline taken into a space by `into`, the matrix into it: the matrix's bits.
    static OutlineKey GetPlacementOutlineKey(const Matrix4x4& into);

    /// The outline of each part that it draws apart, as each piece of a mesh: one for the whole unless a subclass
    /// knows its parts. A stand drawn with its foot and the tile under it as one mesh stands around what stands on the
    /// tile as a whole, but each of its parts lies beside it.
    virtual void AddOutlinesOfItsParts(std::vector<std::vector<Vector3>>& parts) const;

    /// Adds this frame's draws. It is called for each camera that sees the bounds and the layer, and for shadows.
    virtual void Submit(DrawList& list) = 0;

    /// How far along its parts a pass that reads ahead has come: the renderer itself, then what it points to,
    /// then what those point to.
    enum class Reach : std::uint8_t { Self, Links, LinksOfLinks };

    /// Asks the processor for the memory that the bounds and the draws will read, without waiting for it. A pass
    /// over many renderers calls it a few renderers ahead for each reach in turn, so that each step reads only
    /// what the one before has brought in. It changes nothing.
    virtual void Prefetch(Reach reach) const;

    /// Whether a camera drew this in the last frame. Without a window, all that is enabled counts as visible.
    bool IsVisible() const { return _isVisible; }

    /// The materials as authored, which other renderers may use too; one for each sub-mesh.
    Ptr<Material> GetSharedMaterial() const;
    void SetSharedMaterial(Ptr<Material> material);
    const std::vector<Ref<Material>>& GetSharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials);

    /// The same after replacing each by a copy, named "Name (Instance)", that only this renderer uses.
    /// An empty slot gets a copy of the default material.
    Material& GetMaterial();
    const std::vector<Ref<Material>>& GetMaterials();

    /// Gives this renderer a material of its own, which `GetMaterial` will not copy.
    void SetMaterial(Material& material);

    MaterialPropertyBlock& GetPropertyBlock() { return _propertyBlock; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _propertyBlock = block; }

    ShadowCastingMode ShadowCasting = ShadowCastingMode::On;
    bool ReceivesShadows = true;
    bool UsesLightProbes = true;
    bool UsesReflectionProbes = true;
    /// An entry of `LightmapSettings::Lightmaps`, which is read through texture channel 1; -1 for none.
    int LightmapIndex = -1;
    /// Within a render queue, lower orders are drawn first.
    int SortingOrder = 0;

protected:
    /// Asks for every cache line of an object.
    template <class T>
    static void PrefetchWhole(const T& object) {
        const char* const start = reinterpret_cast<const char*>(&object);
        for (size_t offset = 0; offset < sizeof(T); offset += CacheLineBytes) {
            __builtin_prefetch(start + offset);
        }
        __builtin_prefetch(start + sizeof(T) - 1);
    }
    static constexpr size_t CacheLineBytes = 64;

    /// A draw with this renderer's pose, property block and sorting order.
    Draw MakeDraw(const Mesh& mesh, int subMesh, const Material& material) const;

    /// One draw for each material; those beyond the last sub-mesh draw that one again.
    void SubmitMesh(DrawList& list, const Mesh& mesh, const Matrix4x4& placement) const;

    /// The outline of a mesh drawn where this object is: its vertices. A large mesh, as a room's wall, is outlined by
    /// the corners of its own box, turned with it: its vertices would cost more than the few pixels they win.
    void AddMeshOutline(const Mesh& mesh, std::vector<Vector3>& points) const;
    /// The key of an outline that is the corners of the bounds, as `AddOutline` gives it unless a subclass knows
    /// better.
    OutlineKey GetBoundsOutlineKey() const;
    void AddOutermostOfMeshOutline(const Mesh& mesh, std::vector<Vector3>& points, Ptr<const Transform> space) const;
    OutlineMiddle GetMeshOutlineMiddle(const Mesh& mesh, Ptr<const Transform> space) const;
    /// The outline of each piece of a mesh drawn where this object is, each island of triangles of a sub-mesh that
    /// shares no vertex with another, or of the whole where it is large.
    void AddMeshPartOutlines(const Mesh& mesh, std::vector<std::vector<Vector3>>& parts) const;
    static constexpr size_t MostOutlinedVertices = 4096;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RendererRegistry;

    Material& MakeOwn(size_t slot);
    void SetVisible(bool isVisible);

    std::vector<Ref<Material>> _materials;
    std::vector<Weak<Material>> _ownMaterials;
    MaterialPropertyBlock _propertyBlock;
    size_t _registryIndex = 0;
    bool _isVisible = false;
    bool _wasSeen = false;
};

} // namespace Kelvo
