#include "launcher/menu/AsyncImageLoader.h"

#include "launcher/api/ApiRecords.h"
#include "launcher/api/DataController.h"
#include "launcher/menu/MenuStore.h"
#include "net/http/WebRequest.h"
#include "net/pipeline/UwrCoroutines.h"
#include "platform/render/textures/Texture.h"
#include "platform/system/Debug.h"

namespace Quintor::Portix::Menu::Scripts {
namespace {

namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;
using Zemra::Zarar::Helpers::Logging::LogCategory;

/// Where a fetch leaves its picture, so that the routine that waits for it can read it.
class PictureSlot : public Object {
    PLAIN_OBJECT(PictureSlot, Object)

public:
    Ref<Kelvo::Texture2D> Picture;
    std::string Bytes;
};

int FirstIndexOf(const std::vector<std::string>& list, const std::string& item) {
    const auto found = std::ranges::find(list, item);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

} // namespace

Routine FetchPicture(Kelvo::Component& /*owner*/, std::string url, Ref<Object> result) {
    const auto request = Make<Kelvo::WebRequest>(url);
    // A server that falls silent ends the fetch without a picture, so that the next picture of the batch still comes.
    request->StallTimeout = Zemra::Zarar::Core::DataLoading::Web::UwrCoroutines::GetStallTimeout();
    request->Send();
    co_yield request;
    if (!request->GetError().empty() || request->GetData().empty()) {
        co_return;
    }
    try {
        auto& slot = static_cast<PictureSlot&>(*result);
        slot.Picture = Kelvo::Texture2D::Decode(request->GetData());
        slot.Bytes = request->GetData();
    } catch (const FormatException& failure) {
        Kelvo::Debug::LogWarning(Format("'{0}': {1}", url, failure.GetMessage()));
    }
}

void AsyncImageLoader::Describe(TypeBuilder<AsyncImageLoader>& /*type*/) {}

void AsyncImageLoader::OnCreate() {
    // Each catalogue that the store extracts starts with the pictures known so far.
    DataAndAPI::DataController::SetThumbnailFiller(
        [](DataAndAPI::DataController&) { AsyncImageLoader::Instance().PopulateWithDefaultImgs(); });
}

TextureList AsyncImageLoader::GetDefaulImgList() const {
    const Ptr<Kelvo::Texture> thumbnail = MenuStore::GetDefaultThumbnail();
    return TextureList(SlotCount, Ref<Kelvo::Texture>(thumbnail));
}

bool AsyncImageLoader::IsCached(const std::string& url) const {
    return std::ranges::find(_urlCache, url, &CachedPicture::Url) != _urlCache.end();
}

void AsyncImageLoader::RestoreDestroyedPictures() {
    for (CachedPicture& entry : _urlCache) {
        if (!entry.Picture || entry.Picture->IsDestroyed()) {
            entry.Picture = Kelvo::Texture2D::Decode(entry.Bytes);
        }
    }
}

void AsyncImageLoader::PopulateWithDefaultImgs() {
    for (const Ref<DataAndAPI::Simulation>& simulation : MenuStore::GetAllSimulations()) {
        MenuStore::AddTexturesIfMissing(simulation->name, GetDefaulImgList());
        TextureList textures = MenuStore::GetTextures(simulation->name);
        for (const CachedPicture& entry : _urlCache) {
            const int index = FirstIndexOf(simulation->screenshots, entry.Url);
            if (index >= 0 && index < static_cast<int>(textures.size())) {
                textures[static_cast<std::size_t>(index)] = entry.Picture;
            }
        }
        MenuStore::SetTextures(simulation->name, std::move(textures));
    }
}

const std::string* AsyncImageLoader::FindBytes(const std::string& url) const {
    const auto cached = std::ranges::find(_urlCache, url, &CachedPicture::Url);
    return cached == _urlCache.end() || cached->Bytes.empty() ? nullptr : &cached->Bytes;
}

void AsyncImageLoader::DownloadBatch(std::vector<std::string> urls) {
    _batch.Stop();
    _batch = StartRoutine(RunBatch(std::move(urls)));
}

void AsyncImageLoader::RedownloadCachedImages() {
    std::vector<std::string> urls;
    for (const CachedPicture& entry : _urlCache) {
        urls.push_back(entry.Url);
    }
    DownloadBatch(std::move(urls));
}

Routine AsyncImageLoader::RunBatch(std::vector<std::string> urls) {
    for (const std::string& url : urls) {
        if (IsCached(url)) {
            DebugHelper::Log(LogCategory::Platform, url + "url duplicate");
            co_yield NextFrame;
            continue;
        }
        Ref<DataAndAPI::Simulation> owner;
        int slot = -1;
        for (const Ref<DataAndAPI::Simulation>& simulation : MenuStore::GetActiveSimulations()) {
            if (const int index = FirstIndexOf(simulation->screenshots, url); index >= 0) {
                owner = simulation;
                slot = index;
                break;
            }
        }
        if (!owner) {
            continue;
        }
        const auto result = Make<PictureSlot>();
        co_yield FetchPicture(*this, url, result);
        if (result->Picture) {
            StorePicture(url, owner->name, slot, result->Picture, std::move(result->Bytes));
        }
    }
}

void AsyncImageLoader::StorePicture(const std::string& url, const std::string& simulationName, int slot,
                                    const Ref<Kelvo::Texture2D>& picture, std::string bytes) {
    if (MenuStore::HasTextures(simulationName)) {
        TextureList textures = MenuStore::GetTextures(simulationName);
        if (slot < static_cast<int>(textures.size())) {
            textures[static_cast<std::size_t>(slot)] = picture;
            MenuStore::SetTextures(simulationName, std::move(textures));
        }
    } else {
        TextureList textures = GetDefaulImgList();
        textures.front() = picture;
        MenuStore::SetTextures(simulationName, std::move(textures));
    }
    if (!IsCached(url)) {
        _urlCache.push_back({url, picture, std::move(bytes)});
    }
    SimulationPicDownloaded(simulationName, slot);
}

namespace {

struct FetcherState {
    Weak<ImageFetcher> Instance;
};

Weak<ImageFetcher>& FetcherSlot() {
    return Global<FetcherState>().Instance;
}

} // namespace

void ImageFetcher::Describe(TypeBuilder<ImageFetcher>& /*type*/) {}

Ptr<ImageFetcher> ImageFetcher::GetInstance() {
    return FetcherSlot().Get();
}

void ImageFetcher::OnCreate() {
    if (GetInstance() && GetInstance() != this) {
        Destroy();
        return;
    }
    FetcherSlot() = *this;
}

void ImageFetcher::FetchImage(SpriteCallback callback, std::string url) {
    (void)StartRoutine(FetchOne(std::move(callback), std::move(url)));
}

void ImageFetcher::FetchImages(SpritesCallback callback, std::vector<std::string> urls) {
    (void)StartRoutine(FetchAll(std::move(callback), std::move(urls)));
}

Routine ImageFetcher::FetchOne(SpriteCallback callback, std::string url) {
    const auto result = Make<PictureSlot>();
    co_yield FetchPicture(*this, url, result);
    callback(result->Picture.Get());
}

Routine ImageFetcher::FetchAll(SpritesCallback callback, std::vector<std::string> urls) {
    std::vector<Ref<Kelvo::Texture2D>> sprites;
    for (const std::string& url : urls) {
        const auto result = Make<PictureSlot>();
        co_yield FetchPicture(*this, url, result);
        sprites.push_back(result->Picture);
    }
    callback(std::move(sprites));
}

} // namespace Quintor::Portix::Menu::Scripts
