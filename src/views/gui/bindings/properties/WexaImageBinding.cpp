/*
 * Shows images by name, either as sprites from an atlas or as textures downloaded for a renderer.
 * The sprite and atlas bindings work on a sprite widget that is found or created on demand, so it
 * can be removed for an empty name and come back later. The remote binding queues a request and
 * puts the result on a copy of its default material once the download completes.
 */
#include "views/gui/bindings/properties/WexaImageBinding.h"

#include "engine/IEngine.h"
#include "kit/text/Format.h"
#include "net/queue/ILoadController.h"
#include "net/queue/ILoadRequest.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/materials/Shader.h"
#include "platform/render/textures/Texture.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/graphics/UISprite.h"

namespace Zemra::Zarar::Helpers::Ploma {

void WexaImageBinding::Describe(TypeBuilder<WexaImageBinding>& /*type*/) {}

Kelvo::UISprite& WexaImageBinding::GetUISpriteReceiver() const {
    if (const Ptr<Kelvo::UISprite> cached = _uiSpriteReceiver) {
        return *cached;
    }
    Ptr<Kelvo::UISprite> sprite = GetComponent<Kelvo::UISprite>();
    // A new sprite takes the atlas of the one that an empty name removed, so the next name can be
    // looked up in the same atlas.
    if (!sprite) {
        sprite = &GetGameObject().AddComponent<Kelvo::UISprite>();
        sprite->SetAtlas(_previousAtlas.Get());
    }
    _uiSpriteReceiver = sprite;
    return *sprite;
}

void WexaImageBinding::SetMakePixelPerfect(bool value) {
    _makePixelPerfect = value;
    GetUISpriteReceiver().MakePixelPerfect();
}

void WexaImageBinding::ApplyNewValue(const std::string& newValue) {
    if (newValue.empty()) {
        Kelvo::UISprite& sprite = GetUISpriteReceiver();
        // The atlas has to be read before the sprite is destroyed, because GetUISpriteReceiver
        // hands it to the replacement.
        _previousAtlas = sprite.GetAtlas();
        // At once, so that a name given in the same frame finds no sprite on its way out and makes a new one.
        sprite.DestroyImmediate();
        _uiSpriteReceiver = nullptr;
        return;
    }
    Kelvo::UISprite& sprite = GetUISpriteReceiver();
    sprite.SetSpriteName(newValue);
    if (_makePixelPerfect) {
        sprite.MakePixelPerfect();
    }
}

void WexaAtlasBinding::ApplyNewValue(const std::string& newValue) {
    if (newValue.empty()) {
        GetUISpriteReceiver().SetAtlas(nullptr);
        return;
    }
    const Ptr<Kelvo::GameObject> holder = Kelvo::GameObject::Find(newValue);
    _uiAtlas = holder ? holder->GetComponent<Kelvo::UIAtlas>() : nullptr;
    // A missing object and an object without an atlas end in the same exception, before the
    // sprite's atlas is touched.
    if (!_uiAtlas) {
        throw Exception("Atlas '{0}' is not found", newValue);
    }
    GetUISpriteReceiver().SetAtlas(_uiAtlas.Get());
}

void WexaRemoteImageBinding::OnCreate() {
    // The path is fixed here, ahead of the base class's own creation step.
    Path = "TextureSource";
    WexaTextBinding::OnCreate();
    const Ptr<Kelvo::Renderer> renderer = GetComponent<Kelvo::Renderer>();
    if (!renderer) {
        throw Exception(" GameObject {0} does not have a Renderer", GetName());
    }
    // The renderer's shared material serves as the template, with a plain transparent one in its
    // place if there is none. If the shader is not found either, ApplyNewValue stops before it
    // loads anything.
    if (const Ptr<Kelvo::Material> material = renderer->GetSharedMaterial()) {
        _defaultMaterial = material;
    } else if (const Ptr<Kelvo::Shader> shader = Kelvo::Shader::Find(Kelvo::ShaderNames::UnlitTransparent)) {
        _defaultMaterial = Make<Kelvo::Material>(*shader);
    }
}

void WexaRemoteImageBinding::ApplyNewValue(const std::string& newValue) {
    if (newValue == _previousValue) {
        return;
    }
    // Remembered before the checks below, so the same address given again returns at once,
    // whatever became of the first attempt.
    _previousValue = newValue;
    if (!_defaultMaterial) {
        return;
    }
    if (const Ptr<ILoadRequest> earlier = _latestRequest) {
        earlier->DownloadCompleted -= {this, &WexaRemoteImageBinding::ExternalImageDownloadCompleted};
    }
    const Ptr<ILoadController> queue = GetEngineRoot().GetLoadController();
    if (!queue) {
        return;
    }
    const Ref<ILoadRequest> request = queue->Add(Kit::Format(GetLocalizedFormat(), newValue), false, false);
    request->SetIsTracked(false);
    request->SetCatchError(false);
    // Only the latest address may show: an earlier download that ends later is no longer listened to.
    _latestRequest = request;
    request->DownloadCompleted += {this, &WexaRemoteImageBinding::ExternalImageDownloadCompleted};
}

void WexaRemoteImageBinding::ExternalImageDownloadCompleted(ILoadRequest& request) {
    request.DownloadCompleted -= {this, &WexaRemoteImageBinding::ExternalImageDownloadCompleted};
    // A request that is no longer the latest must not replace a newer picture.
    if (&request != _latestRequest.Get()) {
        return;
    }
    _latestRequest = nullptr;
    // After a failed download the renderer keeps the material it had.
    if (request.HasError()) {
        return;
    }
    NewTexture = request.GetResultAsTexture();
    // The texture goes on a fresh copy, so the default material stays unchanged for the next
    // download and for other users of it.
    NewMaterial = _defaultMaterial->Copy();
    NewMaterial->SetMainTexture(NewTexture);
    GetComponent<Kelvo::Renderer>()->SetMaterial(*NewMaterial);
}

} // namespace Zemra::Zarar::Helpers::Ploma
