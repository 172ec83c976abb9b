#include "platform/render/pipeline/DrawList.h"

#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/pipeline/RendererRegistry.h"
#include "platform/scene/Transform.h"

namespace Kelvo {
namespace {

class Frustum {
public:
    explicit Frustum(const Matrix4x4& viewProjection) {
        for (int axis = 0; axis < 3; axis++) {
            _planes[axis] = viewProjection.GetRow(3) + viewProjection.GetRow(axis);
            _planes[axis + 3] = viewProjection.GetRow(3) - viewProjection.GetRow(axis);
        }
    }

    bool Touches(const Bounds& bounds) const {
        return std::ranges::all_of(_planes, [&](const Vector4& plane) {
            const Vector3 normal = plane.XYZ();
            return Vector3::Dot(normal, bounds.Center) + Vector3::Dot(normal.Abs(), bounds.Extents()) + plane.w >= 0;
        });
    }

private:
    std::array<Vector4, 6> _planes;
};

bool IsPlacedByShader(const Renderer& renderer) {
    const Ptr<Material> material = renderer.GetSharedMaterial();
    return material && IsPlacedByShader(*material);
}

bool IsFaded(const Draw& draw) {
    const bool isOverridden = draw.Overrides && draw.Overrides->Find(ShaderProperties::Opacity);
    return (isOverridden ? *draw.Overrides : *draw.Look).GetFloat(ShaderProperties::Opacity) < 1;
}

/// Order-preserving maps to unsigned words.
uint32_t Ordered(int value) {
    return std::bit_cast<uint32_t>(value) ^ 0x80000000u;
}

uint32_t Ordered(float value) {
    // -0 is the same distance as 0; below zero, the bits grow as the number falls.
    const uint32_t bits = std::bit_cast<uint32_t>(value == 0 ? 0.0f : value);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

} // namespace

bool IsPlacedByShader(const Material& look) {
    return look.GetShader().GetProgram() == ShaderProgram::BatchedUnlit;
}

void DrawList::CollectVisible(const Camera& camera) {
    Begin(camera, false);
    const Frustum frustum(camera.GetViewProjectionMatrix());
    const std::vector<Ref<Renderer>>& renderers = RendererRegistry::Current().GetAll();
    for (size_t place = 0; place < renderers.size(); place++) {
        ReadAhead(renderers, place);
        const Ref<Renderer>& renderer = renderers[place];
        if (!camera.SeesLayer(renderer->GetGameObject().GetLayer()) ||
            renderer->ShadowCasting == ShadowCastingMode::ShadowsOnly) {
            continue;
        }
        const Bounds bounds = renderer->GetBounds();
        if (frustum.Touches(bounds) || IsPlacedByShader(*renderer)) {
            RendererRegistry::MarkSeen(*renderer);
            Ask(*renderer, bounds);
        }
    }
    Sort();
}

void DrawList::CollectShadowCasters(const Camera& camera, const Matrix4x4& worldToLight, const Bounds& region) {
    Begin(camera, true);
    const std::vector<Ref<Renderer>>& renderers = RendererRegistry::Current().GetAll();
    for (size_t place = 0; place < renderers.size(); place++) {
        ReadAhead(renderers, place);
        const Ref<Renderer>& renderer = renderers[place];
        if (!camera.SeesLayer(renderer->GetGameObject().GetLayer()) ||
            renderer->ShadowCasting == ShadowCastingMode::Off) {
            continue;
        }
        const Bounds bounds = renderer->GetBounds();
        if (bounds.Transformed(worldToLight).Intersects(region)) {
            Ask(*renderer, bounds);
        }
    }
}

void DrawList::Add(const Draw& draw) {
    Item item{draw, _source, _sourceBounds, draw.Look->GetState(), draw.Look->GetRenderQueue()};
    if (item.State.Blend == BlendMode::Opaque && IsFaded(draw)) {
        item.State.Blend = BlendMode::Alpha;
        item.Queue = std::max(item.Queue, RenderQueue::Transparent);
    }
    if (_isForShadows && item.State.Blend != BlendMode::Opaque) {
        return;
    }
    const Vector3 offset = _sourceBounds.Center - _eye;
    float distance =
        (_camera->IsOrthographic ? Vector3::Dot(offset, _forward) : offset.Magnitude()) + draw.DistanceBias;
    if (!std::isfinite(distance)) {
        distance = 0;
    }
    // Walls and floors have their centres near the viewer but lie behind everything else.
    const float sorted = item.Queue > RenderQueue::LastOpaque ? -distance : distance + _sourceBounds.Size.Magnitude();
    const uint64_t serial = _source->GetSerial();
    _order.push_back({{Ordered(item.Queue), Ordered(draw.SortingOrder), Ordered(sorted),
                       static_cast<uint32_t>(serial >> 32), static_cast<uint32_t>(serial)},
                      GetCount()});
    _items.push_back(item);
}

// A renderer's bounds and draws read the renderer, its object, the object's transform and the mesh filter, each
// found through the one before, and a pass over thousands of renderers that are no longer in the processor's caches
// would wait for each in turn. Each link of that chain is asked for some renderers before the pass reaches them,
// the first farthest ahead, so that it has arrived when the next is asked for and the waits overlap instead of
// adding up. Asking changes nothing, whatever the renderers are.
void DrawList::ReadAhead(const std::vector<Ref<Renderer>>& renderers, size_t place) {
    constexpr size_t Step = 4;
    const Ref<Renderer>* const ahead = renderers.data() + place;
    const size_t left = renderers.size() - place;
    if (left > 4 * Step) {
        __builtin_prefetch(ahead[4 * Step].Get());
    }
    if (left > 3 * Step) {
        ahead[3 * Step].Get()->Prefetch(Renderer::Reach::Self);
    }
    if (left > 2 * Step) {
        ahead[2 * Step].Get()->Prefetch(Renderer::Reach::Links);
    }
    if (left > Step) {
        ahead[Step].Get()->Prefetch(Renderer::Reach::LinksOfLinks);
    }
}

void DrawList::Begin(const Camera& camera, bool isForShadows) {
    _camera = &camera;
    _eye = camera.GetTransform().GetPosition();
    _forward = camera.GetTransform().GetForward();
    _isForShadows = isForShadows;
    _items.clear();
    _order.clear();
}

// A comparison sort of a few thousand draws costs more than all the culling before it, and grows faster than their
// count; a stable sort by bytes, from the least significant, takes a pass for each byte in which the keys differ.
// The keys come in the order of their index, so stability keeps ties in that order as the comparison does.
void DrawList::Sort() {
    constexpr size_t FewestToSortByBytes = 64;
    if (_order.size() < FewestToSortByBytes) {
        std::ranges::sort(_order, std::less{});
        return;
    }
    std::array<uint32_t, std::tuple_size_v<decltype(Key::Words)>> differing{};
    for (const Key& key : _order) {
        for (size_t word = 0; word < differing.size(); word++) {
            differing[word] |= key.Words[word] ^ _order.front().Words[word];
        }
    }
    _sorting.resize(_order.size());
    for (size_t word = differing.size(); word-- > 0;) {
        for (int shift = 0; shift < 32; shift += 8) {
            if ((differing[word] >> shift & 0xff) == 0) {
                continue;
            }
            std::array<uint32_t, 256> places{};
            for (const Key& key : _order) {
                places[key.Words[word] >> shift & 0xff]++;
            }
            uint32_t place = 0;
            for (uint32_t& count : places) {
                place += std::exchange(count, place);
            }
            for (const Key& key : _order) {
                _sorting[places[key.Words[word] >> shift & 0xff]++] = key;
            }
            _order.swap(_sorting);
        }
    }
}

void DrawList::Ask(Renderer& renderer, const Bounds& bounds) {
    _source = &renderer;
    _sourceBounds = bounds;
    renderer.Submit(*this);
}

} // namespace Kelvo
