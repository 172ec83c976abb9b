#pragma once

#include "model/Enums.h"
#include "platform/math/Geometry.h"
#include "views/gui/base/GUIWidgetView.h"

namespace Zemra::Zarar::Views::GUI {

/// Shows a sprite of the atlas, the texture of an image asset or a downloaded picture, with an optional second one
/// behind it. It is the base of every view that can have a background.
class GUIImageView : public GUIWidgetView {
    PLAIN_OBJECT(GUIImageView, GUIWidgetView)

public:
    /// How much wider and higher than the image its background is.
    static constexpr int BackgroundPadding = 40;
    static constexpr Kelvo::Vector3 BackgroundOffset{0, -20, 0};
    static constexpr Kelvo::Vector2 BackgroundDefaultSize{120, 40};

    ViewModels::GUI::GUIImage& GetViewModel() const;
    virtual Model::Enums::SpriteType GetTileMode() const;
    /// True also while a bound source is empty.
    bool HasImageSource() const;

    /// The objects that carry the two widgets. Each is made when it is first needed, and null without a source.
    Ptr<Kelvo::GameObject> GetImageObject();
    Ptr<Kelvo::GameObject> GetBackgroundImageObject();
    /// The sprite or the texture on the image object, or null.
    Ptr<Kelvo::UIWidget> GetImageWidget() const;

    /// Null until a tooltip or a button needs one.
    virtual Ptr<Kelvo::Collider> GetCollider();
    void EnsureColliderExists();

    /// The part of the texture that a viewport has chosen.
    Kelvo::Rect GetCurrentUVOffset() const { return _currentUVOffset; }

    using GUIWidgetView::GetUIAtlas;
    /// For a binding it gives null: the binding hands the atlas to the sprite later.
    Ptr<Kelvo::UIAtlas> GetUIAtlas(const std::string& atlasPath) override;

    void Destroy() override;

protected:
    void OnShow() override;
    void OnHide() override;

    void UpdateSize() override;
    void UpdateColor(Model::Color color) override;
    void UpdateDepth() override;
    void UpdateAlign(Kelvo::Pivot pivot) override;
    virtual void UpdateTooltip(const std::string& newTooltip);

    /// Loads both images from the view model.
    void LoadImage();
    void UpdateTileSize();
    void UpdateCollider() const;
    /// Where the middle of a box of the view model's size lies from the view's object, as its alignment places it.
    Kelvo::Vector3 GetCenterOfSize() const;
    void UpdateWidgetOffset();
    bool IsSizeCloseToZero() const;

private:
    /// The image, or its background.
    struct Picture {
        Weak<Kelvo::GameObject> Object;
        Weak<Kelvo::UISprite> Sprite;
        Weak<Kelvo::UITexture> Texture;
        Weak<Helpers::Ploma::WexaImageBinding> SpriteBinding;
        Weak<Helpers::Ploma::ExternalImageBinding> Download;
        /// What was loaded for it from the built-in resources.
        Ref<Kelvo::GameObject> Resource;
    };

    std::array<Picture*, 2> GetPictures() { return {&_image, &_background}; }
    bool IsBackground(const Picture& picture) const { return &picture == &_background; }
    int GetDepthOf(const Picture& picture) const;
    Kelvo::GameObject& GetObjectOf(Picture& picture);

    void Load(Picture& picture, const std::string& source);
    void LoadLocal(Picture& picture, const std::string& source, const std::optional<std::string>& bindingPath);
    void LoadRemote(Picture& picture, const std::optional<std::string>& bindingPath);
    bool TryLoadAsset(Picture& picture, const std::string& source);
    Kelvo::UITexture& EnsureTexture(Picture& picture);
    void CreateSprite(Picture& picture);
    void Resize(Kelvo::UIWidget& widget, Kelvo::Vector2 size) const;
    void FitBackgroundAround(const Kelvo::UIWidget& image) const;
    void OnImageDownloaded();
    void OnBackgroundDownloaded();

    void LinkViewport();
    void OnViewportMove(Model::Vector2 position);
    void ImageSourceChangedHandler();
    void TileModeChangedHandler();

    Picture _image;
    Picture _background;
    Weak<Kelvo::Transform> _tiledImageScaler;
    Weak<GUIViewportView> _viewportViewSource;
    Weak<Kelvo::BoxCollider> _collider;
    Kelvo::Rect _currentUVOffset{0, 0, 1, 1};
};

} // namespace Zemra::Zarar::Views::GUI
