/*
 * Keeps one panel's widgets in drawing order and packs neighbours of equal look into shared
 * meshes. Additions, removals and other changes only leave flags and pending lists behind; Update
 * later sorts, refreshes and regroups in that order. Revision numbers tie the steps together:
 * Refresh gives an entry a new one when its placement or geometry changes, and Build fills a mesh
 * again only when its list of revisions differs. Settle consumes the same flags but stops short of
 * any mesh.
 */
#include "platform/widgets/core/WidgetBatcher.h"

#include "platform/render/meshes/Mesh.h"
#include "platform/scene/Transform.h"
#include "platform/system/Debug.h"
#include "platform/widgets/core/WidgetTools.h"
#include "platform/widgets/text/GlyphAtlas.h"

namespace Kelvo {

namespace {

/// Bounds what is copied and uploaded again when a single widget changes.
constexpr std::size_t MaxWidgetsPerBatch = 128;

// Expects the three lists to run in parallel. A quad is closed after each fourth vertex, so eight
// vertices close quads at index 3 and index 7.
void Append(const WidgetGeometry& geometry, const Matrix4x4& placement, MeshData& mesh) {
    for (std::size_t index = 0; index < geometry.Vertices.size(); ++index) {
        mesh.Vertices.push_back(placement.MultiplyPoint3x4(geometry.Vertices[index]));
        mesh.Uvs[0].push_back(geometry.Uvs[index]);
        mesh.Colors.push_back(geometry.Colors[index].ToColor());
        if (index % 4 == 3) {
            mesh.CloseQuad();
        }
    }
}

} // namespace

void WidgetBatcher::Add(UIWidget& widget) {
    // Set for a returning widget too, since its kept entry may hold a placement from before it
    // left.
    widget._hasMoved = true;
    // A widget that leaves and returns before the next update still has its entry.
    if (_removed.erase(widget.GetSerial()) == 0) {
        _added.emplace_back(widget);
    }
    MarkOrderChanged();
}

void WidgetBatcher::Remove(UIWidget& widget) {
    // The entry itself stays until PutInOrder, so a removal raised while Update walks the entries
    // does not disturb the walk.
    _removed.insert(widget.GetSerial());
    MarkOrderChanged();
}

void WidgetBatcher::MarkOrderChanged() {
    _isOrderStale = true;
    _isStale = true;
}

void WidgetBatcher::Update(const Transform& panel, float pixelsPerUnit) {
    const bool isGridNew = !Mathf::Approximately(std::exchange(_pixelsPerUnit, pixelsPerUnit), pixelsPerUnit);
    // Read before any widget is filled. If filling moves glyphs, the next call sees another number
    // and does the work again.
    const int glyphGeneration = GlyphAtlas::GetShared().GetGeneration();
    const bool haveGlyphsMoved = std::exchange(_glyphGeneration, glyphGeneration) != glyphGeneration;
    // The flag is cleared before the work starts, so a change raised during it is kept for the
    // next call.
    if (!std::exchange(_isStale, false) && !isGridNew && !haveGlyphsMoved) {
        return;
    }
    if (std::exchange(_isOrderStale, false)) {
        PutInOrder();
    }
    for (Entry& entry : _entries) {
        if (entry.Widget) {
            Debug::Guard([&] { Refresh(entry, panel, isGridNew); });
        }
    }
    Regroup();
}

void WidgetBatcher::Settle() {
    if (!std::exchange(_isStale, false)) {
        return;
    }
    if (std::exchange(_isOrderStale, false)) {
        PutInOrder();
    }
    for (const Entry& entry : _entries) {
        if (entry.Widget) {
            Debug::Guard([&] {
                UIWidget& widget = *entry.Widget;
                // The move stays noted, so that a frame that draws places the widget anew.
                if (widget._hasMoved) {
                    widget.GetTransform().GetLocalToWorldMatrix();
                }
                widget.SettleSize();
            });
        }
    }
}

void WidgetBatcher::PutInOrder() {
    // Additions go in before removals are applied, so a widget added and then removed between two
    // updates is dropped again.
    for (const Weak<UIWidget>& widget : std::exchange(_added, {})) {
        _entries.push_back({.Widget = widget});
    }
    // Expired widgets must go here, because the sort below dereferences each entry.
    std::erase_if(_entries,
                  [&](const Entry& entry) { return !entry.Widget || _removed.contains(entry.Widget->GetSerial()); });
    _removed.clear();
    // At equal depth text comes after everything else, and the serial settles what is left, as
    // this sort does not keep the order of ties.
    std::ranges::sort(_entries, {}, [](const Entry& entry) {
        return std::tuple(entry.Widget->GetDepth(), entry.Widget->IsText(), entry.Widget->GetSerial());
    });
}

void WidgetBatcher::Refresh(Entry& entry, const Transform& panel, bool isGridNew) {
    UIWidget& widget = *entry.Widget;
    const bool isNew = entry.Revision == 0;
    if (std::exchange(widget._hasMoved, false) || isGridNew) {
        // Reading the world pose is what makes the transform report its next change.
        widget.GetTransform().GetLocalToWorldMatrix();
        Matrix4x4 placement = WidgetTools::GetRelativeMatrix(widget.GetTransform(), panel);
        // Only the offset is snapped. At 100 pixels per unit, x = 0.123 becomes 12.3, rounds to 12
        // and ends as 0.12. The test also keeps 0 from being a divisor.
        if (widget.IsText() && _pixelsPerUnit > 0) {
            placement(0, 3) = Mathf::Round(placement(0, 3) * _pixelsPerUnit) / _pixelsPerUnit;
            placement(1, 3) = Mathf::Round(placement(1, 3) * _pixelsPerUnit) / _pixelsPerUnit;
        }
        // A new entry counts as moved even if its placement equals the initial one, so the widget
        // is told of its first placement.
        if (std::exchange(entry.Placement, placement) != placement || isGridNew || isNew) {
            entry.Revision = ++_lastRevision;
            widget.OnPlacementChanged();
        }
    }
    if (widget.IsText() && std::exchange(entry.GlyphGeneration, _glyphGeneration) != _glyphGeneration) {
        widget._isGeometryStale = true;
    }
    // Called for its effect: the geometry must be up to date before its version is compared.
    widget.GetGeometry();
    if (std::exchange(entry.GeometryVersion, widget.GetGeometryVersion()) != widget.GetGeometryVersion()) {
        entry.Revision = ++_lastRevision;
    }
}

// Only neighbours are joined, so drawing order holds: looks A, A, B, A give three batches. Widgets
// without vertices are passed over and do not split a run. With one look, 300 widgets give batches
// of 128, 128 and 44.
void WidgetBatcher::Regroup() {
    std::size_t batchCount = 0;
    WidgetLook look;
    std::vector<const Entry*> run;
    const auto finishRun = [&] {
        if (!run.empty()) {
            // Grows only, so that batches from the last time stay in place and Build can compare
            // their revisions; the surplus is cut at the end.
            _batches.resize(std::max(_batches.size(), batchCount + 1));
            Build(_batches[batchCount++], look, run);
            run.clear();
        }
    };
    for (const Entry& entry : _entries) {
        if (!entry.Widget || entry.Widget->_geometry.Vertices.empty()) {
            continue;
        }
        if (WidgetLook next = entry.Widget->GetLook(); next != look || run.size() == MaxWidgetsPerBatch) {
            finishRun();
            look = std::move(next);
        }
        run.push_back(&entry);
    }
    finishRun();
    _batches.resize(batchCount);
}

void WidgetBatcher::Build(WidgetBatch& batch, const WidgetLook& look, std::span<const Entry* const> entries) {
    // Set before the early return, because a look can change without a new revision.
    batch.Look = look;
    // Revisions are never reused, so an equal sequence means the same widgets, unchanged and in
    // the same order.
    if (std::ranges::equal(batch.Revisions, entries, {}, {}, &Entry::Revision)) {
        return;
    }
    if (!batch.Geometry) {
        batch.Geometry = Make<Mesh>();
    }
    MeshData& mesh = batch.Geometry->Edit();
    mesh.Reset();
    batch.Revisions.clear();
    for (const Entry* entry : entries) {
        Append(entry->Widget->_geometry, entry->Placement, mesh);
        batch.Revisions.push_back(entry->Revision);
    }
}

} // namespace Kelvo
