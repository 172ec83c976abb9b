/*
 * Loads the picture at an address and sets it as the main texture of the renderer's material, with
 * a shared white texture standing in while there is none. ApplyNewValue completes the address,
 * LoadAddress starts the request, and ExternalImageDownloadCompleted ends it, directly or through
 * the event. The binding holds the request only while it is pending. The cached variant picks a
 * local file before the load and saves a new download before it is shown.
 */
#include "views/gui/bindings/media/ExternalTextureBinding.h"

#include "engine/IEngine.h"
#include "foundation/files/CachedImageHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "localization/LocalizationHelper.h"
#include "localization/loading/files/LegacyLocalizationLoader.h"
#include "net/queue/ILoadRequest.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/render/textures/Texture.h"
#include "views/gui/bindings/media/CacheableDownload.h"

namespace Zemra::Zarar::Helpers::Ploma {

namespace {

// Holds the reference that keeps the shared texture alive between uses.
struct DefaultTextureState {
    Ref<Kelvo::Texture2D> Texture;
};

} // namespace

void ExternalTextureBinding::Describe(TypeBuilder<ExternalTextureBinding>& type) {
    type.Field("ElementId", &ExternalTextureBinding::ElementId)
        .Field("GameObjectId", &ExternalTextureBinding::GameObjectId);
}

// Created on first request as a single white pixel; later calls return the same texture, so a
// change to it would show on every renderer that uses it.
Kelvo::Texture2D& ExternalTextureBinding::GetDefaultTexture() {
    DefaultTextureState& state = Global<DefaultTextureState>();
    if (!state.Texture) {
        state.Texture = Make<Kelvo::Texture2D>(1, 1);
        state.Texture->SetPixel(0, 0, Kelvo::Color::White);
        state.Texture->Apply();
    }
    return *state.Texture;
}

void ExternalTextureBinding::OnStart() {
    GetDefaultTexture();
    WexaTextBinding::OnStart();
}

void ExternalTextureBinding::ApplyNewValue(const std::string& newValue) {
    // An empty value leaves the current texture and any pending download as they are.
    if (newValue.empty()) {
        return;
    }
    LoadAddress(WWWLoaderHelper::Default().GeneratePath(newValue));
}

void ExternalTextureBinding::LoadAddress(const std::string& address) {
    // Only the latest address may show: an earlier download that ends later is no longer heard.
    StopListening();
    IEngine& engine = GetEngineRoot();
    const auto loader = Make<Core::LocalizationLoading::LegacyLocalizationLoading::LegacyLocalizationLoader>(
        engine, engine.GetLocalizationHelper());
    const Ref<ILoadRequest> request = loader->CreateLoadRequest(address, true, true);
    // Set before the completion check, because the handler ignores a request that isn't the one
    // held here. The local reference keeps the request alive when the handler clears the member.
    _loadRequest = request;
    if (request->IsCompleted()) {
        ExternalImageDownloadCompleted(*request);
        return;
    }
    // Replaces the previous picture at once, so the old one isn't seen under the new address.
    ShowTexture(&GetDefaultTexture());
    request->DownloadCompleted += {this, &ExternalTextureBinding::ExternalImageDownloadCompleted};
}

void ExternalTextureBinding::ExternalImageDownloadCompleted(ILoadRequest& request) {
    request.DownloadCompleted -= {this, &ExternalTextureBinding::ExternalImageDownloadCompleted};
    if (&request != _loadRequest.Get()) {
        return;
    }
    _loadRequest = nullptr;
    // A failed download leaves the default texture, not an empty result, on the renderer.
    const Ref<Kelvo::Texture2D> texture = request.HasError() ? nullptr : request.GetResultAsTexture();
    ShowTexture(texture ? texture.Get() : &GetDefaultTexture());
}

void ExternalTextureBinding::ShowTexture(Ptr<Kelvo::Texture2D> texture) {
    // An object without a renderer is skipped silently.
    if (const Ptr<Kelvo::Renderer> renderer = GetComponent<Kelvo::Renderer>()) {
        renderer->GetMaterial().SetMainTexture(texture);
    }
}

void ExternalTextureBinding::StopListening() {
    // Empties the member and detaches in one step, so a second call finds nothing to do.
    if (const Ref<ILoadRequest> request = std::exchange(_loadRequest, nullptr)) {
        request->DownloadCompleted -= {this, &ExternalTextureBinding::ExternalImageDownloadCompleted};
    }
}

void ExternalTextureBinding::OnDestroy() {
    StopListening();
    Unbind();
}

void CachedExternalTextureBinding::ApplyNewValue(const std::string& newValue) {
    if (newValue.empty()) {
        return;
    }
    _newValue = newValue;
    if (CachedImageHelper::Default().IsCachedInLocal(newValue, _localPath)) {
        const bool isUrl = _localPath.find("://") != std::string::npos;
        LoadAddress(isUrl ? _localPath : "file://" + _localPath);
        return;
    }
    ExternalTextureBinding::ApplyNewValue(newValue);
}

void CachedExternalTextureBinding::ExternalImageDownloadCompleted(ILoadRequest& request) {
    std::string localPath;
    // Failed downloads are never saved, and a picture that came from the cache is found here and
    // not written again.
    if (!request.HasError() && !CachedImageHelper::Default().IsCachedInLocal(_newValue, localPath)) {
        CacheableDownload download(request);
        CachedImageHelper::Default().SaveFileToLocal(download, localPath);
    }
    // Runs last, since it takes the texture from the request whose bytes the save reads.
    ExternalTextureBinding::ExternalImageDownloadCompleted(request);
}

} // namespace Zemra::Zarar::Helpers::Ploma
