/*
 * Gathers the fonts and images found in the engine's assets and keeps one descriptor for each.
 * Init scans the assets that are already there and then listens for insertions; an asset inserted
 * later is scanned when its IsReady property turns true. Both paths end in CollectFonts and
 * CollectImages, which compare with the lists built so far, so scanning an asset again adds only
 * what is new.
 */
#include "authoring/services/AssetManager.h"

#include "engine/IEngine.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/graphics/UILabel.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/progression/library/Asset.h"

namespace Zemra::Zarar::Builder::Managers::Descriptors {

void AssetDescriptor::Init(Kelvo::GameObject& gameObject) {
    _name = gameObject.GetName();
    _gameObject = &gameObject;
}

void FontDescriptor::Init(Kelvo::GUIText& guiText) {
    Super::Init(guiText.GetGameObject());
    _guiText = &guiText;
}

void ImageDescriptor::Init(Kelvo::UIAtlas& atlas) {
    Super::Init(atlas.GetGameObject());
    _atlas = &atlas;
}

// An image is described by an atlas or by a renderer, depending on which overload ran.
// CollectImages looks for duplicates by that same component.
void ImageDescriptor::Init(Kelvo::MeshRenderer& renderer) {
    Super::Init(renderer.GetGameObject());
    _renderer = &renderer;
}

} // namespace Zemra::Zarar::Builder::Managers::Descriptors

namespace Zemra::Zarar::Builder::Managers {

using Descriptors::FontDescriptor;
using Descriptors::ImageDescriptor;
using ViewModels::Asset;

namespace {

/// A mesh renderer that stands alone: no mesh, no parent, no children. Such an object shows a picture.
bool IsLoneRenderer(const Kelvo::MeshRenderer& renderer) {
    const Kelvo::GameObject& object = renderer.GetGameObject();
    const Kelvo::Transform& transform = object.GetTransform();
    return !object.GetComponent<Kelvo::MeshFilter>() && !transform.GetParent() && transform.GetChildCount() == 0;
}

// An asset that yields no result is treated like one without such components, so callers can loop
// without a check.
template <class T>
std::vector<Ptr<T>> ComponentsOf(Asset& asset) {
    return asset.PopulateComponentsByType<T>().value_or(std::vector<Ptr<T>>());
}

} // namespace

void AssetManager::Init(Zarar::Interfaces::IEngine& engine) {
    _engine = &engine;
    const Ptr<BaseCollection<Asset>> assets = engine.GetAssets();
    if (!assets) {
        return;
    }
    // Loops over a copy of the list, so a change to the collection during the scan can't
    // invalidate the iterators.
    for (const Ptr<Asset>& asset : std::vector<Ptr<Asset>>(assets->begin(), assets->end())) {
        CollectFonts(*asset);
    }
    for (const Ptr<Asset>& asset : std::vector<Ptr<Asset>>(assets->begin(), assets->end())) {
        CollectImages(*asset);
    }
    // Attached after the scans, so it serves only assets that are inserted from here on.
    assets->OnItemInsert += {
        this, [this](Tirnel::CollectionBase&, int index, Ptr<DependencyObject> item) { OnAssetInserted(item, index); }};
}

void AssetManager::ReleaseReferences() {
    _fonts.clear();
    _images.clear();
    Super::ReleaseReferences();
}

// Only subscribes and scans nothing yet. Items that are not assets are ignored.
void AssetManager::OnAssetInserted(Ptr<DependencyObject> item, int /*index*/) {
    if (const Ptr<Asset> asset = Cast<Asset>(item)) {
        asset->AddHandler(Asset::IsReadyProperty, {this, &AssetManager::OnAssetIsReadyChanged});
    }
}

// A change to false is skipped and leaves the collected descriptors in place. An asset that
// becomes ready a second time is scanned again without producing duplicates.
void AssetManager::OnAssetIsReadyChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
    if (!change.NewValue.As<bool>()) {
        return;
    }
    Asset& asset = CastOrThrow<Asset>(sender);
    CollectFonts(asset);
    CollectImages(asset);
}

void AssetManager::CollectFonts(Asset& asset) {
    for (const Ptr<Kelvo::GUIText>& text : ComponentsOf<Kelvo::GUIText>(asset)) {
        // Identity decides, not the name: two different texts on objects with equal names get a
        // descriptor each.
        const bool known = std::ranges::any_of(
            _fonts, [&](const Ref<FontDescriptor>& descriptor) { return descriptor->GetGuiText() == text; });
        if (!known) {
            _fonts.push_back(Make<FontDescriptor>(*text));
        }
    }
}

void AssetManager::CollectImages(Asset& asset) {
    for (const Ptr<Kelvo::UIAtlas>& atlas : ComponentsOf<Kelvo::UIAtlas>(asset)) {
        const bool known = std::ranges::any_of(
            _images, [&](const Ref<ImageDescriptor>& descriptor) { return descriptor->GetAtlas() == atlas; });
        if (!known) {
            _images.push_back(Make<ImageDescriptor>(*atlas));
        }
    }
    for (const Ptr<Kelvo::MeshRenderer>& renderer : ComponentsOf<Kelvo::MeshRenderer>(asset)) {
        // Renderers that belong to a model or a hierarchy are passed over, so ordinary scene
        // geometry does not end up among the images.
        if (!IsLoneRenderer(*renderer)) {
            continue;
        }
        const bool known = std::ranges::any_of(
            _images, [&](const Ref<ImageDescriptor>& descriptor) { return descriptor->GetRenderer() == renderer; });
        if (!known) {
            _images.push_back(Make<ImageDescriptor>(*renderer));
        }
    }
}

} // namespace Zemra::Zarar::Builder::Managers
