/*
 * Turns the batches that a panel's batcher has built into draws. `Submit` adds one draw for each
 * batch; they share the placement and the sorting order, while the geometry, material and shader
 * values are the batch's own. The panel is held weakly, and without it the bounds are empty and
 * nothing is submitted. Plain materials are shared through a global list, one for a shader, and a
 * panel with its own render queue works on copies.
 */
#include "platform/widgets/core/PanelRenderer.h"

#include "platform/render/materials/Material.h"
#include "platform/render/meshes/Mesh.h"
#include "platform/render/pipeline/DrawList.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/core/UIPanel.h"
#include "platform/widgets/core/UIRoot.h"

namespace Kelvo {

namespace {

/// Of two panels of one depth, the one that lies inside more panels is drawn later.
constexpr int NestingLevels = 16;
constexpr int MaxDepth = 1'000'000;

struct PlainMaterials {
    std::vector<Ref<Material>> Materials;
};

// The material is shared by whichever panels use the shader, so nothing that belongs to one panel
// may be set on it; texture, opacity and clipping go into the overrides of each draw.
Material& GetPlainMaterial(Shader& shader) {
    auto& materials = Global<PlainMaterials>().Materials;
    const auto found =
        std::ranges::find(materials, &shader, [](const Ref<Material>& each) { return &each->GetShader(); });
    if (found != materials.end()) {
        return **found;
    }
    Material& material = *materials.emplace_back(Make<Material>(shader));
    // Widgets lie in one plane and are drawn in order, whatever the shader would do by itself.
    DrawState state = material.GetState();
    state.WritesDepth = false;
    state.IsDecal = true;
    material.SetState(state);
    // The queue is only ever raised: a shader that already asks for a later one keeps it.
    material.SetRenderQueue(std::max(material.GetRenderQueue(), RenderQueue::Transparent));
    return material;
}

} // namespace

void PanelRenderer::Init(UIPanel& panel) {
    _panel = panel;
    ShadowCasting = ShadowCastingMode::Off;
    ReceivesShadows = false;
}

PanelRenderer& PanelRenderer::Create(UIPanel& panel) {
    GameObject& object = GameObject::Create("Widgets of " + panel.GetName());
    // The object is separate from the panel's, so it has to outlast scene loads by itself;
    // `UIPanel::OnDestroy` destroys it.
    object.KeepAcrossSceneLoads();
    return object.AddComponent<PanelRenderer>(panel);
}

Bounds PanelRenderer::GetBounds() const {
    const std::span<const WidgetBatch> batches =
        _panel ? _panel->GetBatcher().GetBatches() : std::span<const WidgetBatch>();
    if (batches.empty()) {
        return {};
    }
    // Starts from a real batch, since default bounds would draw the origin into the result.
    Bounds bounds = batches.front().Geometry->GetBounds();
    for (const WidgetBatch& batch : batches) {
        bounds.Encapsulate(batch.Geometry->GetBounds());
    }
    return bounds.Transformed(_panel->GetTransform().GetLocalToWorldMatrix());
}

void PanelRenderer::Submit(DrawList& list) {
    const float alpha = _panel ? _panel->GetFinalAlpha() : 0;
    // A lost panel counts as alpha 0 and ends here, so the code below can use `_panel` freely.
    if (alpha <= 0) {
        return;
    }
    const std::span<const WidgetBatch> batches = _panel->GetBatcher().GetBatches();
    const std::optional<Rect> clip = _panel->GetVisibleRect();
    const Vector2 softness = _panel->Clipping == PanelClipping::SoftClip ? _panel->ClipSoftness : Vector2::Zero;
    Draw draw{.Placement = GetPlacement(), .SortingOrder = GetSortingOrder()};

    // Sized before the loop because the draws point to its elements, and growing it on the way
    // could move them. As a member it also outlives this call.
    _overrides.resize(batches.size());
    for (std::size_t index = 0; index < batches.size(); ++index) {
        const WidgetBatch& batch = batches[index];
        ShaderValues& values = _overrides[index];
        draw.Geometry = batch.Geometry.Get();
        draw.Look = &GetMaterialFor(batch.Look);
        draw.Overrides = &values;

        // The entries are reused from one call to the next; without this a clip rectangle would
        // linger after clipping was turned off.
        values.Clear();
        values.SetTexture(ShaderProperties::MainTexture, batch.Look.MainTexture);
        values.SetFloat(ShaderProperties::Opacity, alpha);
        if (clip) {
            values.SetVector(ShaderProperties::ClipRect, {clip->x, clip->y, clip->Max().x, clip->Max().y});
            values.SetVector(ShaderProperties::ClipSoftness, {softness.x, softness.y, 0, 0});
        }
        list.Add(draw);
    }
}

Matrix4x4 PanelRenderer::GetPlacement() const {
    Matrix4x4 placement = _panel->GetTransform().GetLocalToWorldMatrix();
    if (const Ptr<UIRoot> root = _panel->GetComponentInParent<UIRoot>()) {
        // Only the position is snapped to pixels; rotation and scale stay as they are.
        placement.Columns[3] = Vector4::FromXYZ(root->SnapToPixel(placement.GetPosition()), 1);
    }
    return placement;
}

int PanelRenderer::GetSortingOrder() const {
    int level = 0;
    for (Ptr<UIPanel> outer = _panel->GetParentPanel(); outer && level + 1 < NestingLevels;
         outer = outer->GetParentPanel()) {
        ++level;
    }
    // The depth decides first and the nesting breaks ties: depth 3 inside two panels gives 3 * 16
    // + 2 = 50, still under the 64 of depth 4 with no panel around it. The level stops at 15 so
    // that it cannot reach the next depth, and the clamp keeps the product within an int.
    return std::clamp(_panel->GetDepth(), -MaxDepth, MaxDepth) * NestingLevels + level;
}

const Material& PanelRenderer::GetMaterialFor(const WidgetLook& look) {
    Ptr<Material> material = look.CustomMaterial;
    if (!material) {
        material =
            GetPlainMaterial(look.CustomShader ? *look.CustomShader : Shader::Get(ShaderNames::UnlitTransparent));
    }
    if (_panel->StartingRenderQueue <= 0) {
        return *material;
    }
    // One copy is kept for each original, so the original's queue stays untouched for other
    // panels.
    auto queued = std::ranges::find(_queuedMaterials, material.Get(),
                                    [](const QueuedMaterial& each) { return each.Original.Get(); });
    if (queued == _queuedMaterials.end()) {
        queued = _queuedMaterials.insert(queued, {material, material->Copy()});
    }
    // Set on each call, so a change of `StartingRenderQueue` also reaches copies made earlier.
    queued->Copy->SetRenderQueue(_panel->StartingRenderQueue);
    return *queued->Copy;
}

} // namespace Kelvo
