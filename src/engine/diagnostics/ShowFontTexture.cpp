/*
 * Shows the main texture of a chosen material on the overlay. The static functions work on one
 * shared component, which keeps the material; OnOverlay reads it at each drawing, so a change
 * shows at the next one.
 */
#include "engine/diagnostics/ShowFontTexture.h"

#include "kit/text/Format.h"
#include "platform/render/materials/Material.h"
#include "platform/render/pipeline/Overlay.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/GameObject.h"

namespace Zemra::Zarar {

namespace {

struct FontTextureOverlay {
    Weak<ShowFontTexture> Component;
};

} // namespace

ShowFontTexture& ShowFontTexture::GetShared() {
    // A reference, so that the assignment below reaches the global slot.
    Weak<ShowFontTexture>& shared = Global<FontTextureOverlay>().Component;
    if (!shared) {
        shared = Kelvo::GameObject::Create("Font Texture").AddComponent<ShowFontTexture>();
    }
    return *shared;
}

void ShowFontTexture::ToggleShowTextureStatic(Ptr<Kelvo::Material> material) {
    // Any material on show is hidden, even if `material` is a different one; a second call then
    // shows it.
    ShowTextureStatic(GetShared()._material ? nullptr : material);
}

void ShowFontTexture::ShowTextureStatic(Ptr<Kelvo::Material> material) {
    GetShared().ShowTexture(material);
}

void ShowFontTexture::ShowTexture(Ptr<Kelvo::Material> material) {
    _material = material;
}

void ShowFontTexture::OnOverlay() {
    // A material without a main texture draws nothing, not even the label.
    if (const auto texture = _material ? _material->GetMainTexture() : nullptr) {
        Kelvo::Overlay::Label({0, 0, 100, 100}, Format("Size: {0}x{1}", texture->GetWidth(), texture->GetHeight()));
        Kelvo::Overlay::DrawTexture({50, 50, 500, 500}, *texture);
    }
}

} // namespace Zemra::Zarar
