/*
 * Draws an image and an optional background behind it, each as an atlas sprite, an asset's texture
 * or a downloaded texture. Both are kept as a Picture record, and the load path is shared:
 * LoadImage hands each source to Load, which resolves a binding and picks LoadRemote or LoadLocal.
 * Objects and widgets are made on first need and reused by later loads, so a change of source goes
 * down the same path again. The Update methods then push size, colour, depth, pivot and offset
 * from the view model into whichever widgets exist. OnShow must load before it links the viewport,
 * since zooming needs the texture that loading makes.
 */
#include "views/gui/widgets/GUIImageView.h"

#include "core/bindings/Binding.h"
#include "core/bindings/BindingHelper.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "foundation/Exceptions.h"
#include "foundation/scene/BoundsExtensions.h"
#include "foundation/text/StringExtensions.h"
#include "kit/text/Text.h"
#include "platform/physics/Collider.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/materials/Material.h"
#include "platform/scene/Transform.h"
#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "viewmodels/gui/controls/GUIViewport.h"
#include "viewmodels/gui/widgets/GUIImage.h"
#include "views/common/JvdModelExtensions.h"
#include "views/common/WexaEnumExtensions.h"
#include "views/gui/bindings/media/ExternalImageBinding.h"
#include "views/gui/bindings/properties/WexaImageBinding.h"
#include "views/gui/controls/GUIViewportView.h"
#include "views/gui/helpers/UISkewedSprite.h"
#include "views/gui/helpers/WexaAutoResizeCollider.h"
#include "views/gui/widgets/UITiledOffsetSprite.h"
#include "views/scene/components/EventRelays.h"

namespace Zemra::Zarar::Views::GUI {

using Model::Enums::SpriteType;
using ViewModels::GUI::GUIImage;
namespace JvdModelExtensions = Helpers::Extensions::JvdModelExtensions;
namespace BindingHelper = Helpers::Ploma::BindingHelper;

namespace {

/// The sprite's centre relative to its pivot, as the tooltip collider needs it.
Kelvo::Vector3 CenterFromPivot(Kelvo::Pivot pivot, Kelvo::Vector2 halfSize) {
    // The centre lies opposite to the pivot's direction. With direction (-1, 1) and half size (50,
    // 20) the result is (50, -20): to the right of the pivot and below it.
    const Kelvo::Vector2 direction = Kelvo::GetPivotDirection(pivot);
    return {-direction.x * halfSize.x, -direction.y * halfSize.y, 0};
}

} // namespace

GUIImage& GUIImageView::GetViewModel() const {
    return CastOrThrow<GUIImage>(GetViewable());
}

Model::Enums::SpriteType GUIImageView::GetTileMode() const {
    return GetViewModel().GetTileMode();
}

// A source that a markup extension will supply counts as present even while its value is still
// empty, so the image's object can be made ahead of the value.
bool GUIImageView::HasImageSource() const {
    return !GetViewModel().GetImageSource().empty() ||
           GetViewModel().HasMarkupExtensionForProperty(ViewModels::GUIBase::ImageSourceProperty);
}

// Makes the object on first request, but gives null while the image has no source or the view has
// no object of its own. Callers have to test the result.
Ptr<Kelvo::GameObject> GUIImageView::GetImageObject() {
    if (!_image.Object && HasImageSource() && GetGameObject()) {
        GetObjectOf(_image);
    }
    return _image.Object;
}

Ptr<Kelvo::GameObject> GUIImageView::GetBackgroundImageObject() {
    if (!_background.Object && !GetViewModel().GetBackgroundImageSource().empty() && GetGameObject()) {
        GetObjectOf(_background);
    }
    return _background.Object;
}

// Gives the sprite first, then the texture, and null before either has been loaded.
Ptr<Kelvo::UIWidget> GUIImageView::GetImageWidget() const {
    if (_image.Sprite) {
        return _image.Sprite.Get();
    }
    return _image.Texture.Get();
}

// Unlike the two getters above, this makes the object without asking for a source or for the
// view's own object; LoadImage checks the latter before it starts. Mind the names given here:
// "_background" is the main image's object, and "_background_img" is the background's.
Kelvo::GameObject& GUIImageView::GetObjectOf(Picture& picture) {
    if (!picture.Object) {
        picture.Object = CreateWidgetObject(IsBackground(picture) ? "_background_img" : "_background");
    }
    return *picture.Object;
}

// The background sits one step below the image: at a view model depth of 5 the image is drawn at 5
// and the background at 4.
int GUIImageView::GetDepthOf(const Picture& picture) const {
    return GetViewModel().GetDepth() - (IsBackground(picture) ? 1 : 0);
}

Ptr<Kelvo::Collider> GUIImageView::GetCollider() {
    return _collider.Get();
}

// Does nothing on a second call, so it can be called each time a tooltip is set. The collider is a
// trigger: it can be hit by the pointer but does not push physical bodies.
void GUIImageView::EnsureColliderExists() {
    if (_collider || !GetGameObject()) {
        return;
    }
    Kelvo::BoxCollider& collider = GetGameObject()->AddComponent<Kelvo::BoxCollider>();
    collider.SetTrigger(true);
    _collider = collider;
    GetGameObject()->GetOrAddComponent<Components::WexaAutoResizeCollider>();
}

// A bound atlas path gives null here, because the atlas comes later through the binding component
// on the image's object. Callers must therefore treat null as "not yet" as well as "none";
// CreateSprite then makes the sprite without an atlas.
Ptr<Kelvo::UIAtlas> GUIImageView::GetUIAtlas(const std::string& atlasPath) {
    if (const std::optional<std::string> path = BindingHelper::TryGetBindingPath(atlasPath)) {
        // One binding serves every lookup: the image's sprites ask for the atlas more than once.
        if (const Ptr<Kelvo::GameObject> image = GetImageObject()) {
            image->GetOrAddComponent<Helpers::Ploma::WexaAtlasBinding>().Path = *path;
        }
        return nullptr;
    }
    return Super::GetUIAtlas(atlasPath);
}

// The source is followed before the early return below, so an image that is shown empty still
// loads a source set later. Loading also comes before LinkViewport, which throws when no texture
// is there.
void GUIImageView::OnShow() {
    Follow(GUIImage::ImageSourceProperty, {this, &GUIImageView::ImageSourceChangedHandler});
    LoadImage();
    Super::OnShow();
    // A view with nothing but a background stops here: tiling, offset and tooltip are followed for
    // the main image alone.
    if (GetViewModel().GetImageSource().empty() && !HasImageSource()) {
        return;
    }
    LinkViewport();
    Follow(GUIImage::TileModeProperty, {this, &GUIImageView::TileModeChangedHandler});
    Follow(GUIImage::TileSizeProperty, {this, [this] { UpdateTileSize(); }});
    Follow(GUIImage::ResizeModeProperty, {this, [this] { UpdateSize(); }});
    FollowAndApply(GUIImage::ImageOffsetProperty, {this, [this] { UpdateWidgetOffset(); }});
    FollowAndApply(GUIImage::TooltipProperty, {this, [this](const std::string& tooltip) { UpdateTooltip(tooltip); }});
}

void GUIImageView::LinkViewport() {
    const std::string viewportId = GetViewModel().GetViewportId();
    // The viewport found once is kept through hiding, so a later showing skips the search and the
    // texture check and just subscribes again. If the lookup gives no viewport view, no link is
    // made and the next showing searches anew.
    if (!_viewportViewSource && !viewportId.empty()) {
        if (!_image.Texture) {
            throw ElementException(this,
                                   "Image '{0}' can be zoomed only when it is a texture (a remote image or an image "
                                   "asset): sprites of an atlas cannot be zoomed",
                                   GetViewModel().GetId());
        }
        const Ptr<Object> found = GetEngineRoot().GetLookup()->Find(viewportId);
        const Ptr<ViewModels::Viewable> viewport = Cast<ViewModels::Viewable>(found);
        _viewportViewSource = viewport ? Cast<GUIViewportView>(viewport->GetView()) : nullptr;
    }
    if (_viewportViewSource) {
        // The present position is applied right after subscribing, or the texture would show the
        // wrong part until the viewport next moved.
        _viewportViewSource->OnViewportMove += {this, &GUIImageView::OnViewportMove};
        const Model::Vector2 position = _viewportViewSource->GetViewModel().GetActualPosition();
        OnViewportMove(position);
    }
}

// Subscribing happens at each showing, so it is undone at each hiding; otherwise one move would
// call the handler several times after the view had been shown again.
void GUIImageView::OnHide() {
    Super::OnHide();
    if (_viewportViewSource) {
        _viewportViewSource->OnViewportMove -= {this, &GUIImageView::OnViewportMove};
    }
    for (Picture* picture : GetPictures()) {
        // At once: a showing later in this frame makes its own binding, and must not find this one going.
        if (picture->SpriteBinding) {
            picture->SpriteBinding->DestroyImmediate();
        }
        picture->SpriteBinding = nullptr;
    }
}

void GUIImageView::OnViewportMove(Model::Vector2 position) {
    const Kelvo::Rect window = _viewportViewSource ? _viewportViewSource->GetRelativeRectToParent() : Kelvo::Rect{};
    // The rectangle starts one window height below the given position. For position (30, 200) and
    // a window of 100 by 80 it is (30, 120, 100, 80). Without a viewport the window is empty and
    // so is the rectangle's size.
    _currentUVOffset = {position.X, position.Y - window.height, window.width, window.height};
    if (_image.Texture) {
        _image.Texture->SetUvRect(_currentUVOffset);
    }
}

void GUIImageView::LoadImage() {
    if (!GetGameObject()) {
        return;
    }
    // The background goes first, so that its sprite is already there when LoadLocal finishes the
    // image and fits the background around it.
    Load(_background, GetViewModel().GetBackgroundImageSource());
    Load(_image, GetViewModel().GetImageSource());
}

// An empty source, or a binding with an empty path, returns at once and leaves whatever was loaded
// before as it is.
void GUIImageView::Load(Picture& picture, const std::string& source) {
    if (source.empty()) {
        return;
    }
    std::string path = source;
    std::string value = source;
    const bool isBinding = BindingHelper::IsBindingExpression(source);
    if (isBinding) {
        path = BindingHelper::GetBindingPath(source);
        if (path.empty()) {
            return;
        }
        // The binding made here serves to read the value once, for the choice below; the
        // components set up by LoadRemote and LoadLocal get the path and follow it themselves. If
        // no binding can be made, the value is empty and the path alone decides.
        const Ref<Core::MarkupExtensions::Bindings::Binding> binding =
            GetEngineRoot().GetMarkupExtensionFactory()->CreateBindingFromPath(GetViewModel().GetDataContext(), path);
        value = binding ? ToText(binding->GetValue()) : std::string();
    }
    // A bound value may not have arrived yet, so the path's wording counts too: "Item.ImageUrl" is
    // taken as remote even while its value is empty. For a plain source, path and value are the
    // same text.
    const bool isRemote = Text::ToLower(path).find("url") != std::string::npos ||
                          Helpers::Extensions::StringExtensions::IsRemoteImage(value);
    if (isRemote) {
        LoadRemote(picture, isBinding ? std::optional(path) : std::nullopt);
    } else {
        LoadLocal(picture, source, isBinding ? std::optional(path) : std::nullopt);
    }
}

void GUIImageView::LoadLocal(Picture& picture, const std::string& source,
                             const std::optional<std::string>& bindingPath) {
    // CreateSprite may find an asset and set a texture instead, leaving the sprite null. That is
    // why the sprite is tested again below.
    if (!picture.Sprite) {
        CreateSprite(picture);
    }
    if (bindingPath) {
        Kelvo::GameObject& object = GetObjectOf(picture);
        // A repeated load finds the same component and merely gives it the path again. The handle
        // is kept so that OnHide can destroy the binding.
        Helpers::Ploma::WexaImageBinding& binding = object.GetOrAddComponent<Helpers::Ploma::WexaImageBinding>();
        binding.Path = *bindingPath;
        picture.SpriteBinding = binding;
    } else if (picture.Sprite) {
        picture.Sprite->SetSpriteName(source);
    }
    if (!IsBackground(picture) && _image.Sprite && _background.Sprite) {
        FitBackgroundAround(*_image.Sprite);
    }
}

// The padding is added once to each dimension, so it is the total for both sides: with a padding
// of 20, an image of 100 by 60 gets a background of 120 by 80, before the resize mode is applied.
void GUIImageView::FitBackgroundAround(const Kelvo::UIWidget& image) const {
    const Ptr<Kelvo::UIWidget> background =
        _background.Sprite ? Ptr<Kelvo::UIWidget>(_background.Sprite) : Ptr<Kelvo::UIWidget>(_background.Texture);
    if (!background) {
        return;
    }
    Resize(*background, {static_cast<float>(image.GetWidth() + BackgroundPadding),
                         static_cast<float>(image.GetHeight() + BackgroundPadding)});
}

void GUIImageView::Resize(Kelvo::UIWidget& widget, Kelvo::Vector2 size) const {
    JvdModelExtensions::SetSize(widget, size, GetViewModel().GetResizeMode());
}

void GUIImageView::LoadRemote(Picture& picture, const std::optional<std::string>& bindingPath) {
    EnsureTexture(picture);
    // The download is set up once, which also keeps the completion handler from being added twice.
    // Later changes of size, colour, depth and pivot reach it through UpdateSize, UpdateColor,
    // UpdateDepth and UpdateAlign, not through here.
    if (picture.Download) {
        return;
    }
    GUIImage& image = GetViewModel();
    auto& download = GetObjectOf(picture).GetOrAddComponent<Helpers::Ploma::CachedExternalImageBinding>();
    picture.Download = download;
    download.UITexture = picture.Texture;
    download.ShaderName = image.GetShader();
    download.Color = JvdModelExtensions::ToKelvoColor(image.GetColor());
    download.ZDepth = GetDepthOf(picture);
    download.Pivot = GetPivot();
    download.Size = JvdModelExtensions::ToKelvoVector2(image.GetSize());
    download.ResizeMode = image.GetResizeMode();
    download.LoadingBarAtlas = GetUIAtlas("_Atlas");
    download.LoadingBarSpriteId = "progressBar_Large";
    // Image and background may finish in either order, so each handler fits the background to the
    // image: whichever comes last leaves the two matching.
    download.OnDownloadComplete +=
        {this, IsBackground(picture) ? &GUIImageView::OnBackgroundDownloaded : &GUIImageView::OnImageDownloaded};
    // Without a binding of its own, the download reads this view model's source through the engine's lookup.
    download.Path = bindingPath ? *bindingPath
                                : Text::Join(".", std::vector<std::string>{
                                                      "EngineRoot", "Lookup", image.GetId(),
                                                      IsBackground(picture) ? "BackgroundImageSource" : "ImageSource"});
}

void GUIImageView::OnImageDownloaded() {
    const Ptr<Kelvo::UITexture> downloaded = _image.Download ? _image.Download->UITexture.Get() : nullptr;
    if (downloaded) {
        FitBackgroundAround(*downloaded);
    }
    UpdateVisibility();
}

void GUIImageView::OnBackgroundDownloaded() {
    // A remote image is measured by its download's texture, another by its sprite. An image drawn
    // from an asset has neither, and the background then keeps its size.
    const Ptr<Kelvo::UIWidget> reference =
        _image.Download ? Ptr<Kelvo::UIWidget>(_image.Download->UITexture.Get()) : Ptr<Kelvo::UIWidget>(_image.Sprite);
    if (reference && _background.Texture) {
        Resize(*_background.Texture, {static_cast<float>(reference->GetWidth() + BackgroundPadding),
                                      static_cast<float>(reference->GetHeight() + BackgroundPadding)});
    }
}

Kelvo::UITexture& GUIImageView::EnsureTexture(Picture& picture) {
    if (!picture.Texture) {
        picture.Texture = GetObjectOf(picture).GetOrAddComponent<Kelvo::UITexture>();
    }
    return *picture.Texture;
}

// Gives true when an asset was found and put on a texture widget, which tells CreateSprite to make
// no sprite. A sprite in the atlas wins over an asset of the same name.
bool GUIImageView::TryLoadAsset(Picture& picture, const std::string& source) {
    const Ptr<Kelvo::UIAtlas> atlas = GetUIAtlas();
    // An atlas that the data names arrives later, and the name is one of its sprites, not an asset.
    const bool isSprite = (atlas && atlas->GetSprite(source)) || BindingHelper::IsBindingExpression(source) ||
                          source.empty() || BindingHelper::IsBindingExpression(GetViewModel().GetAtlasPath());
    if (isSprite) {
        return false;
    }
    const Ptr<Kelvo::GameObject> asset = GetEngineRoot().FindAsset(source);
    if (!asset) {
        return false;
    }
    // A found asset puts its texture on the widget that is there, so that a change of source shows it.
    Kelvo::UITexture& texture = EnsureTexture(picture);
    const Ptr<Kelvo::Renderer> renderer = asset->GetComponent<Kelvo::Renderer>();
    const Ptr<Kelvo::Material> material = renderer ? renderer->GetSharedMaterial() : nullptr;
    // An asset without a renderer or material still counts as found: the widget is left with no
    // texture, and no sprite is tried in its place.
    texture.SetMainTexture(material ? material->GetMainTexture() : nullptr);
    return true;
}

void GUIImageView::CreateSprite(Picture& picture) {
    const std::string source =
        IsBackground(picture) ? GetViewModel().GetBackgroundImageSource() : GetViewModel().GetImageSource();
    Kelvo::GameObject& object = GetObjectOf(picture);
    // One object may carry one sprite. Whoever wants another kind must first remove the old
    // component at once, as TileModeChangedHandler does.
    if (object.GetComponent<Kelvo::UISprite>()) {
        throw ElementException(this, "Trying to create double sprite for {0}:{1}, please check code",
                               GetViewModel().RuntimeType().GetName(), GetViewModel().GetFullId());
    }
    if (TryLoadAsset(picture, source)) {
        return;
    }
    if (picture.Sprite) {
        throw ElementException(this, "Please set only one Sprite on GUI: {0}", GetViewModel().GetId());
    }
    Kelvo::UISprite* sprite = nullptr;
    // The component's class cannot change after creation, so the tile mode is settled here, and a
    // change of mode has to build the sprite anew.
    switch (GetTileMode()) {
    case SpriteType::Skewed:
        sprite = &object.AddComponent<Components::UISkewedSprite>();
        break;
    case SpriteType::TiledOffset:
        sprite = &object.AddComponent<Helpers::UITiledOffsetSprite>();
        sprite->SetSpriteType(Kelvo::SpriteType::Tiled);
        break;
    default:
        sprite = &object.AddComponent<Kelvo::UISprite>();
        sprite->SetSpriteType(Helpers::Extensions::WexaEnumExtensions::ToWexaEnum(GetTileMode()));
        break;
    }
    picture.Sprite = *sprite;
    if (const Ptr<Kelvo::UIAtlas> atlas = GetUIAtlas()) {
        sprite->SetAtlas(atlas);
    }
    sprite->SetColor(JvdModelExtensions::ToKelvoColor(GetViewModel().GetColor()));
    sprite->SetDepth(GetDepthOf(picture));
    if (IsBackground(picture)) {
        Resize(*sprite, BackgroundDefaultSize);
    } else if (IsSizeCloseToZero()) {
        // Natural size is read from the named sprite, so the name is set before MakePixelPerfect,
        // ahead of LoadLocal setting it. A sized image skips this and gets its size from
        // UpdateSize.
        sprite->SetSpriteName(source);
        sprite->MakePixelPerfect();
    }
    sprite->SetFillDirection(Kelvo::SpriteFillDirection::Horizontal);
}

// Tests the length of the size, so it holds just when both parts are practically zero, meaning
// "use the sprite's own size". A size of (0, 50) does not count.
bool GUIImageView::IsSizeCloseToZero() const {
    const Model::Vector2 size = GetViewModel().GetSize();
    return std::hypot(size.X, size.Y) <= std::numeric_limits<float>::epsilon();
}

void GUIImageView::UpdateSize() {
    const Kelvo::Vector2 size = JvdModelExtensions::ToKelvoVector2(GetViewModel().GetSize());
    for (Picture* picture : GetPictures()) {
        if (picture->Texture) {
            Resize(*picture->Texture, size);
        }
        // A running download sizes its texture by its own copy of these values, so they are
        // renewed here as well.
        if (picture->Download) {
            picture->Download->ResizeMode = GetViewModel().GetResizeMode();
            picture->Download->Size = size;
        }
    }
    if (!GetViewModel().GetImageSource().empty()) {
        // An offset-tiled image gets its size from two nested transform scales, so its widget is
        // not resized; doing both would apply the size twice.
        if (GetTileMode() == SpriteType::TiledOffset) {
            UpdateTileSize();
        } else {
            for (Picture* picture : GetPictures()) {
                if (!picture->Sprite) {
                    continue;
                }
                if (IsSizeCloseToZero()) {
                    picture->Sprite->MakePixelPerfect();
                    // LoadLocal leaves the name of a bound sprite to its binding, so the wish for
                    // natural size is handed to the binding too.
                    if (picture->SpriteBinding) {
                        picture->SpriteBinding->SetMakePixelPerfect(true);
                    }
                } else {
                    Resize(*picture->Sprite, size);
                }
            }
        }
    }
    UpdateCollider();
}

void GUIImageView::UpdateTileSize() {
    if (GetTileMode() != SpriteType::TiledOffset || !_image.Object) {
        return;
    }
    const std::string source = GetViewModel().GetImageSource();
    const Ptr<Kelvo::UIAtlas> atlas = GetUIAtlas();
    const Ptr<const Kelvo::UISpriteData> sprite = atlas ? atlas->GetSprite(source) : nullptr;
    if (!sprite) {
        throw ElementException(this, "Failed to find Sprite: {0} on Atlas: {1}", source,
                               atlas ? atlas->GetGameObject().GetName() : std::string());
    }
    const Model::Vector2 tileSize = GetViewModel().GetTileSize();
    const Model::Vector2 size = GetViewModel().GetSize();
    // A tile size of 0 means the sprite's own size. For a sprite of 50 by 25, an image of 200 by
    // 100 and tile size (0, 0), tile is (50, -25) and scale is (4, 4). The horizontal part is
    // halved, so a tile size of 2 gives the same width as 0, and 1 gives half of it.
    const Kelvo::Vector2 tile{(tileSize.X == 0 ? 1 : tileSize.X * 0.5f) * static_cast<float>(sprite->Width),
                              (tileSize.Y == 0 ? 1 : tileSize.Y) * -static_cast<float>(sprite->Height)};
    const Kelvo::Vector3 scale{size.X / tile.x, -size.Y / tile.y, 1};
    // The extra parent is made once and reused by later size changes. It carries one scale and the
    // image object the other.
    if (!_tiledImageScaler) {
        Kelvo::GameObject& scaler = Kelvo::GameObject::Create("_backgroundScale");
        scaler.GetTransform().SetParent(GetGUITransform(), false);
        scaler.GetTransform().SetLocalEulerAngles(Kelvo::Vector3::Zero);
        scaler.GetTransform().SetLocalPosition(Kelvo::Vector3::Zero);
        _image.Object->GetTransform().SetParent(&scaler.GetTransform(), false);
        _tiledImageScaler = scaler.GetTransform();
    }
    // The signs cancel out: with the numbers above the parent has (4, -4) and the image (50, -25),
    // which together give 200 by 100, with 4 by 4 tiles.
    _tiledImageScaler->SetLocalScale({scale.x, -scale.y, 1});
    _image.Object->GetTransform().SetLocalScale({tile.x, tile.y, 1});
    // The two scales stretch one unit of the image object over the whole image; the sprite draws its tiles within it.
    if (const Ptr<Helpers::UITiledOffsetSprite> tiled = Cast<Helpers::UITiledOffsetSprite>(_image.Sprite)) {
        tiled->SetTileCount({std::abs(scale.x), std::abs(scale.y)});
    }
}

void GUIImageView::UpdateCollider() const {
    if (!_collider) {
        return;
    }
    const Model::Vector2 size = GetViewModel().GetSize();
    // The centre depends on both size and pivot, which is why UpdateSize and UpdateAlign each end
    // by coming here.
    Helpers::Extensions::KelvoExtensions::UpdateCenterAndSize(_collider.Get(), GetCenterOfSize(), {size.X, size.Y, 0});
}

Kelvo::Vector3 GUIImageView::GetCenterOfSize() const {
    const Model::Vector2 size = GetViewModel().GetSize();
    return CenterFromPivot(GetPivot(), {size.X / 2, size.Y / 2});
}

void GUIImageView::UpdateColor(Model::Color color) {
    for (Picture* picture : GetPictures()) {
        if (picture->Sprite) {
            picture->Sprite->SetColor(JvdModelExtensions::ToKelvoColor(color));
        }
        if (picture->Download) {
            picture->Download->UpdateColor(JvdModelExtensions::ToKelvoColor(color));
        }
    }
}

void GUIImageView::UpdateDepth() {
    for (Picture* picture : GetPictures()) {
        if (picture->Sprite) {
            picture->Sprite->SetDepth(GetDepthOf(*picture));
        }
        if (picture->Download) {
            picture->Download->UpdateDepth(GetDepthOf(*picture));
        }
    }
}

void GUIImageView::UpdateAlign(Kelvo::Pivot pivot) {
    for (Picture* picture : GetPictures()) {
        if (picture->Sprite) {
            picture->Sprite->SetPivot(pivot);
        }
        if (picture->Texture) {
            picture->Texture->SetPivot(pivot);
        }
        if (picture->Download) {
            picture->Download->UpdatePivot(pivot);
        }
    }
    UpdateWidgetOffset();
    UpdateCollider();
}

void GUIImageView::UpdateWidgetOffset() {
    const Model::Vector2 offset = GetViewModel().GetImageOffset();
    if (const Ptr<Kelvo::GameObject> image = GetImageObject()) {
        // The view model's offset counts downward and the transform upward, so y changes sign: an
        // offset of (10, 5) puts the image at (10, -5). The background takes the same shift on top
        // of its own fixed offset.
        image->GetTransform().SetLocalPosition({offset.X, -offset.Y, 0});
    }
    if (const Ptr<Kelvo::GameObject> background = GetBackgroundImageObject()) {
        background->GetTransform().SetLocalPosition({offset.X + BackgroundOffset.x, BackgroundOffset.y - offset.Y, 0});
    }
}

void GUIImageView::UpdateTooltip(const std::string& newTooltip) {
    // An empty text adds neither collider nor trigger, so an image without a tooltip does not get
    // one that catches the pointer.
    if (newTooltip.empty() || !GetGameObject()) {
        return;
    }
    EnsureColliderExists();
    GetGameObject()->GetOrAddComponent<Components::TooltipTrigger>().Tooltip = newTooltip;
}

void GUIImageView::ImageSourceChangedHandler() {
    LoadImage();
}

void GUIImageView::TileModeChangedHandler() {
    if (_tiledImageScaler) {
        // The image object goes back under the view's object first, or it would go with the scaler.
        if (_image.Object) {
            _image.Object->GetTransform().SetParent(GetGUITransform(), false);
            // The tile's scale was put on the image object itself, so it has to be reset, or a
            // sprite of the next mode would be drawn stretched by it.
            _image.Object->GetTransform().SetLocalScale(Kelvo::Vector3::One);
        }
        _tiledImageScaler->GetGameObject().Destroy();
        _tiledImageScaler = nullptr;
    }
    if (_image.Sprite) {
        // Removal has to be immediate: LoadImage below reaches CreateSprite in this same call, and
        // that throws if it still finds a sprite on the object.
        _image.Sprite->DestroyImmediate();
        _image.Sprite = nullptr;
    }
    // Loading comes first, since UpdateSize works on the new sprite and, for offset tiling, builds
    // a new scaling parent around the image's object.
    LoadImage();
    UpdateSize();
}

void GUIImageView::Destroy() {
    for (Picture* picture : GetPictures()) {
        if (picture->Texture) {
            // The texture may belong to an asset, so the widget lets go of it before it is
            // destroyed itself. Resetting the whole record afterwards leaves no handle to a
            // destroyed widget for a later update to use.
            picture->Texture->SetMainTexture(nullptr);
            picture->Texture->Destroy();
        }
        if (picture->Sprite) {
            picture->Sprite->Destroy();
        }
        *picture = Picture{};
    }
    Super::Destroy();
}

} // namespace Zemra::Zarar::Views::GUI
