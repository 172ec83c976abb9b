#pragma once

#include "views/gui/bindings/WexaTextBinding.h"

namespace Kelvo {
class Texture2D;
}

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::Helpers::Ploma {

/// Puts the picture at the bound address on the material of its object's renderer, as decals show theirs. Until it
/// arrives, and when it fails, the renderer shows a plain white texture.
class ExternalTextureBinding : public WexaTextBinding {
    OBJECT(ExternalTextureBinding, WexaTextBinding)

public:
    /// Name the decal's element and object, for whoever inspects the scene.
    std::string ElementId;
    std::string GameObjectId;

    /// The white texture shared by all of them.
    static Kelvo::Texture2D& GetDefaultTexture();

    void ApplyNewValue(const std::string& newValue) override;

protected:
    virtual void ExternalImageDownloadCompleted(Interfaces::ILoadRequest& request);
    void LoadAddress(const std::string& address);

    void OnCreate() override {}
    void OnStart() override;
    void OnDestroy() override;

private:
    void StopListening();
    void ShowTexture(Ptr<Kelvo::Texture2D> texture);

    Ref<Interfaces::ILoadRequest> _loadRequest;
};

/// The same, with a local copy of each picture.
class CachedExternalTextureBinding : public ExternalTextureBinding {
    PLAIN_OBJECT(CachedExternalTextureBinding, ExternalTextureBinding)

public:
    void ApplyNewValue(const std::string& newValue) override;

protected:
    void ExternalImageDownloadCompleted(Interfaces::ILoadRequest& request) override;

private:
    std::string _localPath;
    std::string _newValue;
};

} // namespace Zemra::Zarar::Helpers::Ploma
