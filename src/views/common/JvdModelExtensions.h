#pragma once

#include "model/Enums.h"
#include "model/values/Color.h"
#include "model/values/Vector3.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace Kelvo {
class UIWidget;
enum class WrapMode;
} // namespace Kelvo

namespace Zemra::Zarar::Model {
class AssetModel;
class EngineModel;
} // namespace Zemra::Zarar::Model

/// Between the values of the model and those of the platform. `CloneFor` is in viewmodels/base/ModelCloning.h.
namespace Zemra::Zarar::Helpers::Extensions::JvdModelExtensions {

inline Kelvo::Color ToKelvoColor(Model::Color color) {
    return {color.R, color.G, color.B, color.A};
}
inline Model::Color ToModelColor(Kelvo::Color color) {
    return {color.r, color.g, color.b, color.a};
}
inline Kelvo::Vector2 ToKelvoVector2(Model::Vector2 vector) {
    return {vector.X, vector.Y};
}
inline Model::Vector2 ToModelVector2(Kelvo::Vector2 vector) {
    return {vector.x, vector.y};
}
inline Kelvo::Vector3 ToKelvoVector3(Model::Vector3 vector) {
    return {vector.X, vector.Y, vector.Z};
}
inline Model::Vector3 ToModelVector3(Kelvo::Vector3 vector) {
    return {vector.x, vector.y, vector.z};
}
/// The model's plane is the floor of the scene.
inline Kelvo::Vector3 ToKelvoVector3(Model::Vector2 vector) {
    return {vector.X, 0, vector.Y};
}
/// A place in the plane of the widgets.
inline Kelvo::Vector3 ToWEXAPosition(Model::Vector2 vector) {
    return {vector.X, vector.Y, 0};
}

Kelvo::WrapMode ToKelvoWrapMode(Model::Enums::WrapMode mode);

/// `Resize` from the size of the widget's picture.
void SetSize(Kelvo::UIWidget& widget, Kelvo::Vector2 target, Model::GUI::GUIWidgetResizeMode mode);
/// The two fitting modes keep the natural shape. A target of (0, 0) keeps the natural size in every mode.
void Resize(Kelvo::UIWidget& widget, Kelvo::Vector2 natural, Kelvo::Vector2 target,
            Model::GUI::GUIWidgetResizeMode mode);

/// Two assets are the same when the file names of their paths are, whatever the folder or the letter case. For
/// comparing one by one only: the hash is the asset's own.
struct AssetModelEqualityComparer {
    bool Equals(const Model::AssetModel& first, const Model::AssetModel& second) const;
    std::size_t GetHashCode(const Model::AssetModel& asset) const;
};

/// Drops, with a warning, each asset whose file name an earlier one has, in whatever folder or letter case.
void CleanupDuplicateAssets(Model::EngineModel& model);

} // namespace Zemra::Zarar::Helpers::Extensions::JvdModelExtensions
