#pragma once

#include "launcher/menu/CataloguePages.h"

namespace Kelvo {
class Texture2D;
}

namespace Quintor::Portix::Menu::Scripts {

/// Fetches the screenshots that the screens need, one after the other, keeps every picture by its address for
/// the session, and tells which simulation's slot each one fills.
class AsyncImageLoader : public Kelvo::Component, public KelvoBehaviourSingleton<AsyncImageLoader> {
    OBJECT(AsyncImageLoader, Kelvo::Component)

public:
    static constexpr int SlotCount = 3;

    /// With the simulation's name and the slot index.
    Event<const std::string&, int> SimulationPicDownloaded;

    /// Gives every simulation of the catalogue its three default pictures, or those already fetched.
    void PopulateWithDefaultImgs();
    TextureList GetDefaulImgList() const;
    /// Replaces the batch that runs, if any.
    void DownloadBatch(std::vector<std::string> urls);
    void RedownloadCachedImages();
    bool IsCached(const std::string& url) const;
    /// The bytes of the picture that came from the address, as they came; none for one that has not come.
    const std::string* FindBytes(const std::string& url) const;
    /// Makes again, from the bytes that came, the cached pictures that a reload destroyed: they are not fetched again,
    /// so that they show also when the server has gone meanwhile.
    void RestoreDestroyedPictures();

protected:
    void OnCreate() override;

private:
    Routine RunBatch(std::vector<std::string> urls);
    void StorePicture(const std::string& url, const std::string& simulationName, int slot,
                      const Ref<Kelvo::Texture2D>& picture, std::string bytes);

    struct CachedPicture {
        std::string Url;
        Ref<Kelvo::Texture2D> Picture;
        /// As they came, so that the picture can be made again.
        std::string Bytes;
    };

    std::vector<CachedPicture> _urlCache;
    Routine _batch;
};

/// Fetches one picture from the web, or none when nothing usable arrives.
Routine FetchPicture(Kelvo::Component& owner, std::string url, Ref<Object> result);

/// Turns web pictures into sprites, for scenes that want them.
class ImageFetcher : public Kelvo::Component {
    OBJECT(ImageFetcher, Kelvo::Component)

public:
    using SpriteCallback = std::function<void(Ptr<Kelvo::Texture2D>)>;
    using SpritesCallback = std::function<void(std::vector<Ref<Kelvo::Texture2D>>)>;

    static Ptr<ImageFetcher> GetInstance();

    void FetchImage(SpriteCallback callback, std::string url);
    void FetchImages(SpritesCallback callback, std::vector<std::string> urls);

protected:
    void OnCreate() override;

private:
    Routine FetchOne(SpriteCallback callback, std::string url);
    Routine FetchAll(SpritesCallback callback, std::vector<std::string> urls);
};

} // namespace Quintor::Portix::Menu::Scripts
