#pragma once

#include "views/gui/bindings/WexaTextBinding.h"

namespace Kelvo {
class Material;
class Texture;
class UIAtlas;
class UISprite;
} // namespace Kelvo

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::Helpers::Ploma {

/// Gives the sprite of its object the bound name. An empty name shows nothing.
class WexaImageBinding : public WexaTextBinding {
    OBJECT(WexaImageBinding, WexaTextBinding)

public:
    /// Added if the object has none.
    Kelvo::UISprite& GetUISpriteReceiver() const;

    /// Whether each picture is shown at its own size.
    bool GetMakePixelPerfect() const { return _makePixelPerfect; }
    void SetMakePixelPerfect(bool value);

    void ApplyNewValue(const std::string& newValue) override;

private:
    bool _makePixelPerfect = false;
    /// The atlas of a sprite that an empty name removed, for the sprite that the next name brings.
    Weak<Kelvo::UIAtlas> _previousAtlas;
    mutable Weak<Kelvo::UISprite> _uiSpriteReceiver;
};

/// Gives the sprite of its object the atlas on the scene object of the bound name.
class WexaAtlasBinding : public WexaImageBinding {
    PLAIN_OBJECT(WexaAtlasBinding, WexaImageBinding)

public:
    void ApplyNewValue(const std::string& newValue) override;

private:
    Weak<Kelvo::UIAtlas> _uiAtlas;
};

/// Downloads the picture that the context's "TextureSource" names, and puts it on the renderer of its object.
class WexaRemoteImageBinding : public WexaTextBinding {
    PLAIN_OBJECT(WexaRemoteImageBinding, WexaTextBinding)

public:
    Ref<Kelvo::Material> NewMaterial;
    Ref<Kelvo::Texture> NewTexture;

    void ApplyNewValue(const std::string& newValue) override;

protected:
    void OnCreate() override;

private:
    void ExternalImageDownloadCompleted(Interfaces::ILoadRequest& request);

    Ref<Kelvo::Material> _defaultMaterial;
    std::string _previousValue;
    Weak<Interfaces::ILoadRequest> _latestRequest;
};

} // namespace Zemra::Zarar::Helpers::Ploma
