#pragma once

#include "model/Enums.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/widgets/core/Pivot.h"
#include "views/gui/bindings/WexaTextBinding.h"

namespace Kelvo {
class Material;
class Texture2D;
class UIAtlas;
class UISprite;
class UITexture;
} // namespace Kelvo

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::Helpers::Ploma {

/// Downloads the picture at the bound or fixed address into a texture widget. Until it arrives a placeholder with a
/// loading bar stands in its place; when the download fails, the placeholder stays.
class ExternalImageBinding : public WexaTextBinding {
    OBJECT(ExternalImageBinding, WexaTextBinding)

public:
    static constexpr int MaxTextureSize = 1024;

    Kelvo::Color Color{0, 0, 0, 0};
    /// A fixed address, with which the binding binds no path.
    std::string DirectURL;
    Weak<Kelvo::UIAtlas> LoadingBarAtlas;
    std::string LoadingBarSpriteId;
    Kelvo::Pivot Pivot = Kelvo::Pivot::TopLeft;
    Model::GUI::GUIWidgetResizeMode ResizeMode = Model::GUI::GUIWidgetResizeMode::Stretch;
    std::string ShaderName;
    Kelvo::Vector2 Size;
    /// The placeholder's size; nothing uses `Size`.
    Kelvo::Vector2 TempImageSize;
    Weak<Kelvo::UITexture> UITexture;
    int ZDepth = 0;

    /// Raised once a picture is shown.
    Event<> OnDownloadComplete;

    void ApplyNewValue(const std::string& newValue) override;
    void InitializeGameObject();
    void UpdateProgress(float progress);
    virtual void UpdatePivot(Kelvo::Pivot pivot);
    virtual void UpdateDepth(int depth);
    virtual void UpdateColor(Kelvo::Color color);
    void ResetTextureMaterial();
    void InvokeOnDownloadComplete() { OnDownloadComplete(); }
    void HideLoadingBarSprite();
    void HideTemporarySprite();
    void RemoveImageLoaderListeners();

    Ptr<Kelvo::UISprite> GetLoadingBarSprite() const { return _loadingBarSprite; }
    Ptr<Kelvo::UISprite> GetTemporarySprite() const { return _temporarySprite; }

protected:
    virtual void ExternalImageDownloadCompleted(Interfaces::ILoadRequest& request);
    virtual void ApplyChanges(Interfaces::ILoadRequest& request);
    /// Loads an address that is already complete.
    void LoadAddress(const std::string& address);

    void OnCreate() override {}
    void OnStart() override;
    void OnDestroy() override;
    void Unbind() override;

    std::optional<std::string> PrevValue;

private:
    void ProgressUpdatedHandler(Interfaces::ILoadRequest& request);
    void ApplyMaterial();

    Weak<Kelvo::UISprite> _loadingBarSprite;
    Weak<Kelvo::UISprite> _temporarySprite;
    Ref<Interfaces::ILoadRequest> _imageLoader;
    Ref<Kelvo::Texture2D> _texture;
    Ref<Kelvo::Material> _textureMaterial;
};

/// The same, with a local copy of each picture, which is shown in place of the download from then on.
class CachedExternalImageBinding : public ExternalImageBinding {
    PLAIN_OBJECT(CachedExternalImageBinding, ExternalImageBinding)

public:
    void ApplyNewValue(const std::string& newValue) override;

protected:
    void ExternalImageDownloadCompleted(Interfaces::ILoadRequest& request) override;

private:
    std::string _localPath;
    std::string _newValue;
};

} // namespace Zemra::Zarar::Helpers::Ploma
