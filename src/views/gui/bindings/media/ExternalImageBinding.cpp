/*
 * Resolves an address to a load request, shows its progress on two child sprites and, on success,
 * puts the picture on the texture widget through a material of its own. A new value runs through
 * ApplyNewValue and LoadAddress to ExternalImageDownloadCompleted, which is called directly when
 * the request is already complete and by its event otherwise. The current request is kept in one
 * member, and a completion that comes from another request is ignored. The cached variant
 * overrides both ends of this path: it swaps in a local address before the load and saves the
 * bytes before the picture is shown.
 */
#include "views/gui/bindings/media/ExternalImageBinding.h"

#include "engine/IEngine.h"
#include "foundation/files/CachedImageHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "localization/loading/files/LegacyLocalizationLoader.h"
#include "net/queue/ILoadRequest.h"
#include "platform/math/Mathf.h"
#include "platform/render/materials/Material.h"
#include "platform/render/materials/Shader.h"
#include "platform/render/textures/Texture.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "views/common/JvdModelExtensions.h"
#include "views/common/WexaEnumExtensions.h"
#include "views/gui/bindings/media/CacheableDownload.h"

namespace Zemra::Zarar::Helpers::Ploma {

namespace {

using Core::LocalizationLoading::LegacyLocalizationLoading::LegacyLocalizationLoader;

constexpr std::string_view PlaceholderSpriteName = "Trans";
constexpr int LoadingBarHeight = 20;

// Creates a child object on the parent's layer, so the sprite is separate from the binding's own
// object and can be switched off or destroyed alone.
Kelvo::UISprite& AddSlicedSprite(Kelvo::GameObject& parent, std::string name, Ptr<Kelvo::UIAtlas> atlas,
                                 std::string spriteName) {
    Kelvo::GameObject& object = Kelvo::GameObject::Create(std::move(name), parent.GetTransform());
    object.SetLayer(parent.GetLayer());
    Kelvo::UISprite& sprite = object.AddComponent<Kelvo::UISprite>();
    sprite.SetAtlas(atlas);
    sprite.SetSpriteName(std::move(spriteName));
    sprite.SetSpriteType(Kelvo::SpriteType::Sliced);
    return sprite;
}

} // namespace

void ExternalImageBinding::Describe(TypeBuilder<ExternalImageBinding>& type) {
    type.Field("DirectURL", &ExternalImageBinding::DirectURL)
        .Field("LoadingBarSpriteId", &ExternalImageBinding::LoadingBarSpriteId)
        .Field("ShaderName", &ExternalImageBinding::ShaderName)
        .Field("Size", &ExternalImageBinding::Size)
        .Field("TempImageSize", &ExternalImageBinding::TempImageSize)
        .Field("ZDepth", &ExternalImageBinding::ZDepth);
}

void ExternalImageBinding::OnStart() {
    // A fixed address skips the base class's start. It still goes through the virtual
    // ApplyNewValue, so the cached variant looks it up like a bound one.
    if (DirectURL.empty()) {
        WexaTextBinding::OnStart();
        return;
    }
    InitializeGameObject();
    DirectURL = Text::Replace(DirectURL, " ", "");
    ApplyNewValue(DirectURL);
}

// Can be called again at any time: sprites that exist are kept, and only missing ones are created.
// The placeholder has to come first, because the bar is placed by its pivot and size.
void ExternalImageBinding::InitializeGameObject() {
    // A zero TempImageSize falls back to Size: with (0, 0) and a Size of (300, 200) the
    // placeholder is 300 by 200.
    const Kelvo::Vector2 placeholderSize = TempImageSize == Kelvo::Vector2{} ? Size : TempImageSize;
    if (!_temporarySprite) {
        Kelvo::UISprite& sprite = AddSlicedSprite(GetGameObject(), "TemporaryImage", LoadingBarAtlas.Get(),
                                                  std::string(PlaceholderSpriteName));
        sprite.SetPivot(Pivot);
        sprite.SetDimensions(Kelvo::Mathf::RoundToInt(placeholderSize.x), Kelvo::Mathf::RoundToInt(placeholderSize.y));
        sprite.SetDepth(ZDepth + 1);
        sprite.GetTransform().SetLocalPosition({});
        _temporarySprite = &sprite;
    }
    if (!_loadingBarSprite) {
        Kelvo::UISprite& bar =
            AddSlicedSprite(GetGameObject(), "LoadingBar", LoadingBarAtlas.Get(), LoadingBarSpriteId);
        bar.SetHeight(LoadingBarHeight);
        bar.SetDepth(ZDepth + 2);
        bar.SetPivot(Kelvo::Pivot::Center);
        const Kelvo::UISprite& placeholder = *_temporarySprite.Get();
        const Kelvo::Vector2 direction = Extensions::WexaEnumExtensions::ToVector2(placeholder.GetPivot());
        // Moves the bar from the placeholder's pivot to its centre. A direction of (-1, 1) on a
        // 200 by 100 placeholder gives (100, -50).
        bar.GetTransform().SetLocalPosition({-0.5f * direction.x * static_cast<float>(placeholder.GetWidth()),
                                             -0.5f * direction.y * static_cast<float>(placeholder.GetHeight()), 0});
        _loadingBarSprite = &bar;
    }
    UpdateProgress(0);
    RepositionUITableNow();
}

void ExternalImageBinding::UpdateProgress(float progress) {
    const Ptr<Kelvo::UITexture> texture = UITexture;
    // The sprites show only while an enabled texture widget has no picture. A widget that still
    // holds one keeps them hidden until LoadAddress clears it.
    const bool show = texture && texture->IsEnabled() && !texture->GetMainTexture();
    for (const Ptr<Kelvo::UISprite> sprite : {_temporarySprite.Get(), _loadingBarSprite.Get()}) {
        if (sprite) {
            sprite->SetEnabled(show);
            sprite->GetGameObject().SetActive(show);
        }
    }
    if (const Ptr<Kelvo::UISprite> bar = _loadingBarSprite) {
        // The width is the progress in percent, so 0.42 makes the bar 42 wide.
        bar->SetWidth(Kelvo::Mathf::RoundToInt(progress * 100));
    }
}

void ExternalImageBinding::ApplyNewValue(const std::string& newValue) {
    // A repeat of the last address is ignored, which avoids a second download. For the cached
    // variant the comparison sees the resolved address, such as a file address.
    if (newValue.empty() || newValue == PrevValue) {
        return;
    }
    PrevValue = newValue;
    InitializeGameObject();
    LoadAddress(WWWLoaderHelper::Default().GeneratePath(newValue));
}

void ExternalImageBinding::LoadAddress(const std::string& address) {
    // Must run before the member is overwritten, as the old request can't be reached afterwards to
    // detach from it.
    RemoveImageLoaderListeners();
    IEngine& engine = GetEngineRoot();
    const Ref<LegacyLocalizationLoader> loader = Make<LegacyLocalizationLoader>(engine, engine.GetLocalizationHelper());
    // Stored before the completion check, because the handler accepts only the request held here.
    _imageLoader = loader->CreateLoadRequest(address, true, true);
    if (_imageLoader->IsCompleted()) {
        ExternalImageDownloadCompleted(*_imageLoader);
        return;
    }
    // The old picture has to go before UpdateProgress, which would otherwise keep the placeholder
    // and bar hidden.
    if (const Ptr<Kelvo::UITexture> texture = UITexture) {
        texture->SetMainTexture(nullptr);
        texture->SetMaterial(nullptr);
    }
    UpdateProgress(_imageLoader->GetProgress());
    _imageLoader->DownloadCompleted += {this, &ExternalImageBinding::ExternalImageDownloadCompleted};
    _imageLoader->ProgressUpdated += {this, &ExternalImageBinding::ProgressUpdatedHandler};
}

void ExternalImageBinding::ProgressUpdatedHandler(ILoadRequest& request) {
    UpdateProgress(request.GetProgress());
}

// Detaches the handlers but keeps the request, so the completion handler can go on reading it
// after this call. Does nothing before the first load.
void ExternalImageBinding::RemoveImageLoaderListeners() {
    if (const Ref<ILoadRequest> request = _imageLoader) {
        request->DownloadCompleted -= {this, &ExternalImageBinding::ExternalImageDownloadCompleted};
        request->ProgressUpdated -= {this, &ExternalImageBinding::ProgressUpdatedHandler};
    }
}

void ExternalImageBinding::ExternalImageDownloadCompleted(ILoadRequest& request) {
    // A request that was replaced by a newer address no longer decides what is shown.
    if (&request != _imageLoader.Get()) {
        return;
    }
    // Done for failures too: the bar goes, while the early return below leaves the placeholder in
    // view and OnDownloadComplete unraised.
    HideLoadingBarSprite();
    RemoveImageLoaderListeners();
    if (request.HasError()) {
        return;
    }
    ApplyChanges(request);
    HideTemporarySprite();
    RepositionUITableNow();
    OnDownloadComplete();
}

void ExternalImageBinding::ApplyChanges(ILoadRequest& request) {
    _texture = request.GetResultAsTexture();
    // Only warns; the picture is still applied. A 1024 by 1024 picture passes silently, one of
    // 1025 by 1024 is logged.
    if (_texture && (_texture->GetWidth() > MaxTextureSize || _texture->GetHeight() > MaxTextureSize)) {
        DebugHelper::LogWarning(
            LogCategory::ContentOrArt,
            Kit::Format("The image '{0}' size is too big: {1}x{2}. It should not exceed {3}x{4}.", request.GetUrl(),
                        _texture->GetWidth(), _texture->GetHeight(), MaxTextureSize, MaxTextureSize));
    }
    ApplyMaterial();
}

void ExternalImageBinding::ApplyMaterial() {
    // An empty or unknown shader name falls back to the unlit transparent shader, and the
    // exception is thrown only if that can't be found either.
    Ptr<Kelvo::Shader> shader = ShaderName.empty() ? nullptr : Kelvo::Shader::Find(ShaderName);
    if (!shader) {
        shader = Kelvo::Shader::Find(Kelvo::ShaderNames::UnlitTransparent);
    }
    if (!shader) {
        throw Exception("Could not find shader with name '{0}', used in ExternalImageBinding.", ShaderName);
    }
    // One material is created on first use and then updated in place, so later pictures and colour
    // changes reuse it.
    if (!_textureMaterial) {
        _textureMaterial = Make<Kelvo::Material>(*shader);
    }
    _textureMaterial->SetShader(*shader);
    _textureMaterial->SetColor(Color);
    _textureMaterial->SetMainTexture(_texture);
    const Ptr<Kelvo::UITexture> texture = UITexture;
    // The material is already up to date here, even when there is no widget to take it.
    if (!texture) {
        return;
    }
    texture->SetMainTexture(_texture);
    texture->SetMaterial(_textureMaterial);
    texture->SetColor(_textureMaterial->GetColor());
    Extensions::JvdModelExtensions::SetSize(*texture, Size, ResizeMode);
    texture->SetPivot(Pivot);
    texture->GetTransform().SetLocalScale({1, 1, 1});
    texture->SetDepth(ZDepth);
}

// The placeholder follows at once; the texture widget takes the stored pivot the next time
// ApplyMaterial runs.
void ExternalImageBinding::UpdatePivot(Kelvo::Pivot pivot) {
    Pivot = pivot;
    if (const Ptr<Kelvo::UISprite> placeholder = _temporarySprite) {
        placeholder->SetPivot(pivot);
    }
}

// Keeps the stacking order of picture, placeholder and bar: a depth of 5 gives 5, 6 and 7. Before
// a picture has loaded the widget is left alone, since ApplyMaterial sets its depth from ZDepth.
void ExternalImageBinding::UpdateDepth(int depth) {
    ZDepth = depth;
    if (const Ptr<Kelvo::UISprite> placeholder = _temporarySprite) {
        placeholder->SetDepth(depth + 1);
    }
    if (const Ptr<Kelvo::UISprite> bar = _loadingBarSprite) {
        bar->SetDepth(depth + 2);
    }
    if (const Ptr<Kelvo::UITexture> texture = UITexture; texture && _texture) {
        texture->SetDepth(depth);
    }
}

void ExternalImageBinding::UpdateColor(Kelvo::Color color) {
    Color = color;
    ResetTextureMaterial();
}

// Without a picture there is nothing to redraw; a colour set earlier is stored and used when the
// picture arrives.
void ExternalImageBinding::ResetTextureMaterial() {
    if (_texture) {
        ApplyMaterial();
    }
}

void ExternalImageBinding::HideLoadingBarSprite() {
    if (const Ptr<Kelvo::UISprite> bar = _loadingBarSprite) {
        bar->GetGameObject().SetActive(false);
    }
}

void ExternalImageBinding::HideTemporarySprite() {
    if (const Ptr<Kelvo::UISprite> placeholder = _temporarySprite) {
        placeholder->GetGameObject().SetActive(false);
    }
}

void ExternalImageBinding::Unbind() {
    WexaTextBinding::Unbind();
    // Forgets the last address, so that binding again to the same one loads it anew.
    PrevValue.reset();
    RemoveImageLoaderListeners();
}

void ExternalImageBinding::OnDestroy() {
    // Has to come before the request is dropped below, since detaching the handlers needs it.
    Unbind();
    OnDownloadComplete.Clear();
    UITexture = nullptr;
    LoadingBarAtlas = nullptr;
    _imageLoader = nullptr;
    for (const Ptr<Kelvo::UISprite> sprite : {_loadingBarSprite.Get(), _temporarySprite.Get()}) {
        if (sprite) {
            sprite->GetGameObject().Destroy();
        }
    }
}

void CachedExternalImageBinding::ApplyNewValue(const std::string& newValue) {
    // Kept as the cache key for the completion handler, because the request may carry a different,
    // generated address.
    _newValue = newValue;
    const bool isCached = !newValue.empty() && CachedImageHelper::Default().IsCachedInLocal(newValue, _localPath);
    // The cache gives a path on this machine, which the download queue reads as a file address.
    const bool isUrl = _localPath.find("://") != std::string::npos;
    ExternalImageBinding::ApplyNewValue(!isCached ? newValue : isUrl ? _localPath : "file://" + _localPath);
}

void CachedExternalImageBinding::ExternalImageDownloadCompleted(ILoadRequest& request) {
    std::string localPath;
    // Looks the key up again at completion: a picture that was read from the cache is found and
    // not saved twice. The path left by the lookup is handed on to the save.
    if (!request.HasError() && !CachedImageHelper::Default().IsCachedInLocal(_newValue, localPath)) {
        CacheableDownload download(request);
        CachedImageHelper::Default().SaveFileToLocal(download, localPath);
    }
    // Comes after the save, which reads the bytes while the request still has them; the base class
    // then takes the texture from it.
    ExternalImageBinding::ExternalImageDownloadCompleted(request);
}

} // namespace Zemra::Zarar::Helpers::Ploma
