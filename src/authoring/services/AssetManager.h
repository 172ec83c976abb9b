#pragma once

#include "core/properties/DependencyObject.h"
#include "engine/Forward.h"

namespace Kelvo {
class GameObject;
class GUIText;
class MeshRenderer;
class UIAtlas;
} // namespace Kelvo

namespace Zemra::Zarar::ViewModels {
class Asset;
}

namespace Zemra::Zarar::Builder::Managers::Descriptors {

/// A font or image that a loaded asset of the simulation contains, named by its scene object.
class AssetDescriptor : public Object {
    PLAIN_OBJECT(AssetDescriptor, Object)

public:
    void Init(Kelvo::GameObject& gameObject);

    const std::string& GetName() const { return _name; }
    Ptr<Kelvo::GameObject> GetGameObject() const { return _gameObject; }

private:
    std::string _name;
    Weak<Kelvo::GameObject> _gameObject;
};

class FontDescriptor : public AssetDescriptor {
    PLAIN_OBJECT(FontDescriptor, AssetDescriptor)

public:
    void Init(Kelvo::GUIText& guiText);

    Ptr<Kelvo::GUIText> GetGuiText() const { return _guiText; }

private:
    Weak<Kelvo::GUIText> _guiText;
};

/// Either a widget atlas or a lone mesh renderer that shows a picture.
class ImageDescriptor : public AssetDescriptor {
    PLAIN_OBJECT(ImageDescriptor, AssetDescriptor)

public:
    void Init(Kelvo::UIAtlas& atlas);
    void Init(Kelvo::MeshRenderer& renderer);

    Ptr<Kelvo::UIAtlas> GetAtlas() const { return _atlas; }
    Ptr<Kelvo::MeshRenderer> GetRenderer() const { return _renderer; }

private:
    Weak<Kelvo::UIAtlas> _atlas;
    Weak<Kelvo::MeshRenderer> _renderer;
};

} // namespace Zemra::Zarar::Builder::Managers::Descriptors

namespace Zemra::Zarar::Builder::Interfaces {

/// The fonts and images that the simulation's loaded assets hold.
class IAssetManager {
public:
    virtual ~IAssetManager() = default;

    virtual const std::vector<Ref<Managers::Descriptors::FontDescriptor>>& GetFontDescriptors() const = 0;
    virtual const std::vector<Ref<Managers::Descriptors::ImageDescriptor>>& GetImageDescriptors() const = 0;
};

} // namespace Zemra::Zarar::Builder::Interfaces

namespace Zemra::Zarar::Builder::Managers {

/// Lists the fonts and images of the engine's assets, those loaded now and each one that becomes ready later.
class AssetManager : public Object, public virtual Interfaces::IAssetManager {
    PLAIN_OBJECT(AssetManager, Object)

public:
    void Init(Zarar::Interfaces::IEngine& engine);

    const std::vector<Ref<Descriptors::FontDescriptor>>& GetFontDescriptors() const override { return _fonts; }
    const std::vector<Ref<Descriptors::ImageDescriptor>>& GetImageDescriptors() const override { return _images; }

    void ReleaseReferences() override;

private:
    void CollectFonts(ViewModels::Asset& asset);
    void CollectImages(ViewModels::Asset& asset);
    void OnAssetInserted(Ptr<DependencyObject> item, int index);
    void OnAssetIsReadyChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change);

    Weak<Zarar::Interfaces::IEngine> _engine;
    std::vector<Ref<Descriptors::FontDescriptor>> _fonts;
    std::vector<Ref<Descriptors::ImageDescriptor>> _images;
};

} // namespace Zemra::Zarar::Builder::Managers
