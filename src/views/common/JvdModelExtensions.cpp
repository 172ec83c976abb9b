/*
 * Sizes widgets to their pictures and drops assets that repeat a file name. For a widget, the
 * natural size of its picture is measured first, then Resize picks the final size from that, the
 * target and the mode, and rounds it to whole units. For assets, the upper-cased file name is the
 * key by which two of them are compared.
 */
#include "views/common/JvdModelExtensions.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "model/EngineModel.h"
#include "model/media/MediaModels.h"
#include "platform/animation/AnimationClip.h"
#include "platform/render/textures/Texture.h"
#include "platform/widgets/graphics/UISprite.h"
#include "platform/widgets/graphics/UITexture.h"
#include "views/common/WexaEnumExtensions.h"

namespace Zemra::Zarar::Helpers::Extensions::JvdModelExtensions {
namespace {

using Kelvo::Vector2;
using Model::GUI::GUIWidgetResizeMode;

Vector2 SizeOf(int width, int height) {
    return {static_cast<float>(width), static_cast<float>(height)};
}

Vector2 GetNaturalSize(const Kelvo::UIWidget& widget) {
    if (const auto sprite = Cast<Kelvo::UISprite>(widget)) {
        // A sprite without a picture counts as 1 by 1, which still gives the fitting a usable
        // square shape.
        const auto picture = sprite->GetAtlasSprite();
        return picture ? SizeOf(picture->Width, picture->Height) : Vector2::One;
    }
    const auto textureWidget = Cast<Kelvo::UITexture>(widget);
    const Ref<Kelvo::Texture> texture =
        textureWidget ? Ref<Kelvo::Texture>(textureWidget->GetMainTexture()) : widget.GetLook().MainTexture;
    if (!texture) {
        return Vector2::One;
    }
    const Kelvo::Rect window = textureWidget ? textureWidget->GetUvRect() : Kelvo::Rect{0, 0, 1, 1};
    // Only the part of the texture inside the UV window counts: a 256 by 128 texture with a window
    // 0.5 wide and 1 high measures 128 by 128.
    return Vector2::Scale(SizeOf(texture->GetWidth(), texture->GetHeight()), {window.width, window.height});
}

void SetRoundedSize(Kelvo::UIWidget& widget, Vector2 size) {
    widget.SetWidth(Kelvo::Mathf::RoundToInt(size.x));
    widget.SetHeight(Kelvo::Mathf::RoundToInt(size.y));
}

float GetAspect(Vector2 size) {
    // A height of zero would divide by zero, so such a size passes for a square.
    return Kelvo::Mathf::Approximately(size.y, 0) ? 1 : size.x / size.y;
}

Vector2 FitInside(Vector2 natural, Vector2 target) {
    const float aspect = GetAspect(natural);
    // The wider shape is bound by the target's width, the taller by its height. Into 100 by 100, a
    // natural 200 by 100 (aspect 2) becomes 100 by 50, and 100 by 200 (aspect 0.5) becomes 50 by
    // 100.
    return aspect >= GetAspect(target) ? Vector2{target.x, target.x / aspect} : Vector2{target.y * aspect, target.y};
}

std::string GetFileNameKey(const Model::AssetModel& asset) {
    const std::string path = asset.GetKey();
    // Without a separator the search yields npos, and adding 1 wraps to 0, so the whole key is
    // taken.
    return Text::ToUpper(path.substr(path.find_last_of("/\\") + 1));
}

} // namespace

Kelvo::WrapMode ToKelvoWrapMode(Model::Enums::WrapMode mode) {
    return WexaEnumExtensions::ToSameName<Kelvo::WrapMode>(mode);
}

void SetSize(Kelvo::UIWidget& widget, Vector2 target, GUIWidgetResizeMode mode) {
    Resize(widget, GetNaturalSize(widget), target, mode);
}

void Resize(Kelvo::UIWidget& widget, Vector2 natural, Vector2 target, GUIWidgetResizeMode mode) {
    if (target == Vector2::Zero) {
        SetRoundedSize(widget, natural);
    } else if (mode == GUIWidgetResizeMode::AlwaysFit) {
        SetRoundedSize(widget, FitInside(natural, target));
    } else if (mode == GUIWidgetResizeMode::FitIfBigger) {
        SetRoundedSize(widget, natural);
        // The natural size is applied first and read back, so the test uses the size the widget
        // really took; one side too large is enough to fit both.
        if (const Vector2 size = widget.GetLocalSize(); size.x > target.x || size.y > target.y) {
            SetRoundedSize(widget, FitInside(natural, target));
        }
    } else {
        SetRoundedSize(widget, target);
    }
}

bool AssetModelEqualityComparer::Equals(const Model::AssetModel& first, const Model::AssetModel& second) const {
    return GetFileNameKey(first) == GetFileNameKey(second);
}

std::size_t AssetModelEqualityComparer::GetHashCode(const Model::AssetModel& asset) const {
    return std::hash<const void*>()(&asset);
}

void CleanupDuplicateAssets(Model::EngineModel& model) {
    if (!model.Assets || model.Assets->IsEmpty()) {
        return;
    }
    const AssetModelEqualityComparer comparer;
    const auto remaining = Make<List<Model::AssetModel>>();
    for (const auto asset : *model.Assets) {
        // Each asset is checked against those already kept, so the first of a name stays and the
        // order is preserved.
        const bool isDuplicate =
            std::ranges::any_of(*remaining, [&](const auto& earlier) { return comparer.Equals(*earlier, *asset); });
        if (isDuplicate) {
            DebugHelper::LogWarning(LogCategory::Platform, "Duplicate Asset: " + asset->GetKey());
        } else {
            remaining->Add(asset);
        }
    }
    // The result is a separate list, so the one being walked is not altered during the loop.
    model.Assets = remaining;
}

} // namespace Zemra::Zarar::Helpers::Extensions::JvdModelExtensions
