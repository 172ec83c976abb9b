/*
 * Maps a flat container, its grid of points and the contents spread over it to the attributes and
 * elements of a lab document, and reports their child models. The container holds a points model,
 * which holds the grid and the contents model, which in turn lists one entry per spread content.
 * Grid and amounts are each packed into a single text attribute by a getter and setter pair, whose
 * separators must stay in step. Neither setter clears its collection first, so reading adds to
 * what the model already holds.
 */
#include "model/scene/FlatContainerModels.h"

#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "model/Annotations.h"

namespace Zemra::Zarar::Model {

SurfaceContentModel::SurfaceContentModel() = default;

void SurfaceContentModel::Describe(TypeBuilder<SurfaceContentModel>& type) {
    DescribeElement(type, "The attributes of a content spread over a flat container's surface.");
    type.Field("PointAmounts", &SurfaceContentModel::PointAmounts);
    type.Attribute("PointAmountsSerialized", &SurfaceContentModel::GetPointAmountsSerialized,
                   &SurfaceContentModel::SetPointAmountsSerialized)
        .As("PointAmounts")
        .With(DescriptionAttribute{"Kept by a save: how much of the content lies at each point of the surface."});
}

// The reader splits on `;` and then on `:`, so the text of a point may contain neither. An amount
// of 3 at a point written as P gives `P:3;`. An empty map gives an empty text, not `nullopt`.
std::optional<std::string> SurfaceContentModel::GetPointAmountsSerialized() const {
    std::string text;
    for (const auto& [point, amount] : *PointAmounts) {
        text += point->ToString() + ":" + Number::ToString(amount) + ";";
    }
    return text;
}

void SurfaceContentModel::SetPointAmountsSerialized(std::string_view text) {
    // The writer ends each pair with `;`, which leaves an empty last piece; `RemoveEmpty` drops
    // it, or it would fail the size check below.
    for (const std::string& entry : Text::Split(text, ';', Text::SplitOptions::RemoveEmpty)) {
        const std::vector<std::string> halves = Text::Split(entry, ':');
        if (halves.size() < 2) {
            // Entries before the faulty one are already in the map when this is thrown.
            throw FormatException("The surface point '{0}' has no amount.", entry);
        }
        // The key is a newly parsed point, so pairing it with a point of the grid has to go by
        // value, not by address. A third part is ignored: `P:1:2` stores 1.
        PointAmounts->Set(*SurfacePoint::Parse(halves[0]), Number::ParseFloat(halves[1]));
    }
}

SurfaceContentsModel::SurfaceContentsModel() = default;

void SurfaceContentsModel::Describe(TypeBuilder<SurfaceContentsModel>& type) {
    DescribeElement(type, "What lies spread over a flat container's surface.");
    type.Repeated("List", &SurfaceContentsModel::List).Item<SurfaceContentModel>("SurfaceContent");
}

ModelLists SurfaceContentsModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), List);
}

SurfacePointsModel::SurfacePointsModel() = default;

void SurfacePointsModel::Describe(TypeBuilder<SurfacePointsModel>& type) {
    DescribeElement(type, "Kept by a save: the points of a flat container's surface.");
    type.Field("Points", &SurfacePointsModel::Points);
    type.Attribute("PointsSerialized", &SurfacePointsModel::GetPointsSerialized,
                   &SurfacePointsModel::SetPointsSerialized)
        .As("Points")
        .With(DescriptionAttribute{"Kept by a save: the points of the surface."});
    type.Element("SurfaceContents", &SurfacePointsModel::SurfaceContents)
        .WrittenIf(&SurfacePointsModel::ShouldSerializeSurfaceContents)
        .With(DescriptionAttribute{"Kept by a save: what lies spread over the surface."});
}

ChildModels SurfacePointsModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), SurfaceContents);
}

std::optional<std::string> SurfacePointsModel::GetPointsSerialized() const {
    // An empty list gives no value only during a save; at other times it gives an empty text,
    // which keeps it apart from a missing list.
    if (!Points || (IsSaving() && IsNullOrEmpty(Points))) {
        return std::nullopt;
    }
    return Text::Join(";", *Points, [](const auto& point) { return point->ToString(); });
}

// Points keep the order of the text, and a repeated one is added again. `A;;B;` adds A and B; a
// text of separators alone leaves `Points` untouched.
void SurfacePointsModel::SetPointsSerialized(std::string_view text) {
    for (const std::string& point : Text::Split(text, ';', Text::SplitOptions::RemoveEmpty)) {
        Points->Add(SurfacePoint::Parse(point));
    }
}

// One entry is enough, even if its own map of amounts is empty.
bool SurfacePointsModel::ShouldSerializeSurfaceContents() const {
    return !IsNullOrEmpty(SurfaceContents->List);
}

FlatContainerModel::FlatContainerModel() = default;

void FlatContainerModel::Describe(TypeBuilder<FlatContainerModel>& type) {
    DescribeElement(
        type, "A round surface of content, such as a culture plate, that the learner streaks with a held container.");
    type.Element("Contents", &FlatContainerModel::Contents)
        .WrittenIf(&FlatContainerModel::ShouldSerializeContents)
        .With(DescriptionAttribute{"What the surface holds in all."});
    type.Attribute("Radius", &FlatContainerModel::Radius)
        .With(DescriptionAttribute{
            "The radius of the surface, in metres, until the player measures it from the box collider of the 3D "
            "model's child \"Surface\"."});
    // The omitted value must equal the field's initializer in the header: 100 is not written, and
    // reading gets it back from the initializer. The same holds for `Resolution` and both colours.
    type.Attribute("Density", &FlatContainerModel::Density)
        .OmittedAt(100)
        .With(DescriptionAttribute{
            "How many points the surface is made of, at least 1, or the lab stops: the more, the finer the streaks."});
    // With the initial values a point holds up to 200000 / 100 = 2000; raising `Density` to 400
    // lowers that to 500.
    type.Attribute("MaxAmount", &FlatContainerModel::MaxAmount)
        .With(DescriptionAttribute{
            "The most that the whole surface holds: each point holds up to `MaxAmount` / `Density`."});
    type.Attribute("Resolution", &FlatContainerModel::Resolution)
        .OmittedAt(128)
        .With(DescriptionAttribute{"The size in pixels of the picture that draws the content on the surface."});
    type.Attribute("BackgroundColor", &FlatContainerModel::BackgroundColor)
        .OmittedAt(Color::Clear())
        .With(DescriptionAttribute{"The colour of the surface where it holds nothing."});
    type.Attribute("StreakingColor", &FlatContainerModel::StreakingColor)
        .OmittedAt(Color::Clear())
        .With(DescriptionAttribute{"The colour of the streaks that are drawn on the surface."});
    type.Element("SurfacePoints", &FlatContainerModel::SurfacePoints)
        .With(DescriptionAttribute{"Kept by a save: the points of the surface."});
}

ChildModels FlatContainerModel::GetChildModels() const {
    return Appended(Super::GetChildModels(), Contents, SurfacePoints);
}

bool FlatContainerModel::ShouldSerializeContents() const {
    return !IsNullOrEmpty(Contents->List);
}

} // namespace Zemra::Zarar::Model
