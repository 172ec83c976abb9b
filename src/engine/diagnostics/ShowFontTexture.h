#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {
class Material;
}

namespace Zemra::Zarar {

/// A debugging aid that draws a font's texture and its size over the screen.
class ShowFontTexture : public Kelvo::Component {
    PLAIN_OBJECT(ShowFontTexture, Kelvo::Component)

public:
    /// These use one shared overlay, made on first use.
    static void ToggleShowTextureStatic(Ptr<Kelvo::Material> material);
    static void ShowTextureStatic(Ptr<Kelvo::Material> material);

    /// Null shows nothing.
    void ShowTexture(Ptr<Kelvo::Material> material);

protected:
    void OnOverlay() override;

private:
    static ShowFontTexture& GetShared();

    Ref<Kelvo::Material> _material;
};

} // namespace Zemra::Zarar
