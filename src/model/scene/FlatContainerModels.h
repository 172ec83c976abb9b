#pragma once

#include "model/BaseModel.h"
#include "model/scene/ContainerModels.h"
#include "model/scene/ElementModel.h"
#include "model/scene/SurfacePoint.h"
#include "model/values/Color.h"

namespace Zemra::Zarar::Model {

/// One content of a flat container, with its amount at each point of the surface.
class SurfaceContentModel : public ContentModel {
    OBJECT(SurfaceContentModel, ContentModel)

public:
    SurfaceContentModel();

    /// Once read, its keys are not the objects of `SurfacePointsModel::Points`.
    Ref<PointAmountMap> PointAmounts = Make<PointAmountMap>();

private:
    std::optional<std::string> GetPointAmountsSerialized() const;
    void SetPointAmountsSerialized(std::string_view text);
};

/// The contents that are spread over a surface.
class SurfaceContentsModel : public BaseModel {
    OBJECT(SurfaceContentsModel, BaseModel)

public:
    SurfaceContentsModel();

    OnDemand<Kit::List<SurfaceContentModel>> List;

    ModelLists GetChildModelCollections() const override;
};

/// The grid of a flat container and what lies on it.
class SurfacePointsModel : public BaseModel {
    OBJECT(SurfacePointsModel, BaseModel)

public:
    SurfacePointsModel();

    OnDemand<List<SurfacePoint>> Points;
    Ref<SurfaceContentsModel> SurfaceContents = Make<SurfaceContentsModel>();

    ChildModels GetChildModels() const override;

private:
    std::optional<std::string> GetPointsSerialized() const;
    void SetPointsSerialized(std::string_view text);
    bool ShouldSerializeSurfaceContents() const;
};

/// A container whose content is spread over a surface, such as an agar plate.
class FlatContainerModel : public ElementModel {
    OBJECT(FlatContainerModel, ElementModel)

public:
    FlatContainerModel();

    Ref<ContentsModel> Contents = Make<ContentsModel>();
    float Radius = 0;
    /// Of the point grid.
    int Density = 100;
    double MaxAmount = 200000;
    /// Of the texture that shows the content.
    int Resolution = 128;
    Color BackgroundColor = Color::Clear();
    Color StreakingColor = Color::Clear();
    Ref<SurfacePointsModel> SurfacePoints = Make<SurfacePointsModel>();

    ChildModels GetChildModels() const override;

private:
    bool ShouldSerializeContents() const;
};

} // namespace Zemra::Zarar::Model
