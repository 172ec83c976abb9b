#pragma once

#include "platform/widgets/graphics/UIAtlas.h"
#include "platform/widgets/graphics/UIBasicSprite.h"

namespace Kelvo {

/// Shows one picture of an atlas; nothing when the atlas has none of that name.
class UISprite : public UIBasicSprite {
    OBJECT(UISprite, UIBasicSprite)

public:
    Ptr<UIAtlas> GetAtlas() const { return _atlas; }
    void SetAtlas(Ptr<UIAtlas> atlas) { Change(_atlas, atlas); }
    const std::string& GetSpriteName() const { return _spriteName; }
    void SetSpriteName(std::string name) { Change(_spriteName, std::move(name)); }
    /// Shows one of the `BuiltInSprites`.
    void SetBuiltInSprite(std::string name);
    Ptr<const UISpriteData> GetAtlasSprite() const;

    WidgetLook GetLook() const override;

protected:
    bool LocatePicture(SpriteShape& shape) const override;

private:
    /// Held, so that the sprite outlives the unloading of the atlas's template.
    Ref<UIAtlas> _atlas;
    std::string _spriteName;
};

} // namespace Kelvo
