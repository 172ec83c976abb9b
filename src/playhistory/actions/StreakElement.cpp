/*
 * Replays a recorded stroke on a flat container. Activate parses the three texts into samples and
 * finds the range of moments, so it has to run before the first update. Each update that finds the
 * container then plays one moment: the first sample goes out as a press, the others as hovers, and
 * a release after the last moment completes the step.
 */
#include "playhistory/actions/StreakElement.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "model/actions/InteractionActionModels.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/surfaces/FlatContainer.h"
#include "viewmodels/scene/surfaces/SurfaceClickArgs.h"

namespace Zemra::Zarar::ViewModels::Actions {
namespace {

// Asks for at least the given count of numbers. With 2 dimensions "1" throws, while "1,2,9" is
// accepted and the callers leave the 9 unused.
std::vector<float> ReadPoint(const std::string& text, size_t dimensions) {
    std::vector<float> coordinates;
    for (const std::string& part : Text::Split(text, ",")) {
        coordinates.push_back(Number::ParseFloat(part));
    }
    if (coordinates.size() < dimensions) {
        throw FormatException("The streak point \"{0}\" needs {1} numbers.", text, dimensions);
    }
    return coordinates;
}

} // namespace

const Property<Model::HandType> StreakElement::HandProperty{
    {.Default = Model::HandType::Primary, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> StreakElement::FrameMomentsProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> StreakElement::StreakSequenceProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> StreakElement::MousePositionsProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<float> StreakElement::FlatContainerSurfaceRadiusProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<float> StreakElement::HeldContainerSurfaceRadiusProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};

void StreakElement::Describe(TypeBuilder<StreakElement>& type) {
    type.Property("Hand", HandProperty)
        .Property("FrameMoments", FrameMomentsProperty)
        .Property("StreakSequence", StreakSequenceProperty)
        .Property("MousePositions", MousePositionsProperty)
        .Property("FlatContainerSurfaceRadius", FlatContainerSurfaceRadiusProperty)
        .Property("HeldContainerSurfaceRadius", HeldContainerSurfaceRadiusProperty);
}

void StreakElement::Init(Model::Actions::StreakElementModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void StreakElement::Activate() {
    Super::Activate();
    _samples = ReadSamples();
    // The result of minmax is undefined for an empty range; ReadSamples prevents that by throwing
    // on empty lists. The samples need not be sorted to get the right range.
    const auto [first, last] = std::ranges::minmax(_samples, {}, &Sample::Moment);
    _firstMoment = first.Moment;
    _lastMoment = last.Moment;
}

void StreakElement::DoInvoke() {
    // Starts the stroke from its first moment again; the parsed samples stay as they are.
    _momentsPassed = 0;
    Super::DoInvoke();
}

void StreakElement::InternalUpdate(double) {
    const Ptr<FlatContainer> plate = Cast<FlatContainer>(TryFindTarget());
    if (!plate || _samples.empty()) {
        DebugHelper::LogWarning(
            LogCategory::PlayHistory,
            Format("StreakElement [{0}] cannot find target FlatContainer [{1}]. This can cause the replay to fail.",
                   GetId(), GetTarget()));
        // The count of moments does not advance here, so the stroke waits for the container and
        // then goes on where it stopped.
        return;
    }
    // Moments without a sample still use up an update, which keeps the recorded pace. For moments
    // 10, 11 and 14 the updates play 10 to 14, and those for 12 and 13 send nothing. After the
    // fifth, 14 - 10 = 4 is less than 5 and the release follows.
    DoStroke(*plate, _firstMoment + _momentsPassed++);
    if (_lastMoment - _firstMoment < _momentsPassed) {
        // The release carries the moment of the last sample in list order.
        plate->OnGameObjectPress({.Hand = GetHand(), .IsOver = false, .Frame = _samples.back().Moment});
        Complete();
    }
}

std::vector<StreakElement::Sample> StreakElement::ReadSamples() const {
    const auto moments = Text::Split(GetFrameMoments(), ";");
    const auto strokes = Text::Split(GetStreakSequence(), ";");
    const auto pointers = Text::Split(GetMousePositions(), ";");
    // Equal lengths are checked first because the loop below uses one index for all three lists.
    if (moments.empty() || strokes.size() != moments.size() || pointers.size() != moments.size()) {
        throw FormatException("The lists of streak [{0}] are empty or differ in length.", GetId());
    }
    std::vector<Sample> samples;
    for (size_t i = 0; i < moments.size(); ++i) {
        const std::vector<float> stroke = ReadPoint(strokes[i], 2);
        const std::vector<float> pointer = ReadPoint(pointers[i], 3);
        samples.push_back({Number::ParseInt(moments[i]), {stroke[0], stroke[1]}, {pointer[0], pointer[1], pointer[2]}});
    }
    return samples;
}

void StreakElement::DoStroke(FlatContainer& plate, int64_t moment) const {
    // Without views nobody has measured the two.
    if (const Ptr<Container> tool = Cast<Container>(GetHeldElement());
        tool && tool->GetSurfaceRadiusNormalized() == 0) {
        // Only a radius of 0 is filled in from the step; one that is already set is kept.
        tool->SetSurfaceRadius(GetHeldContainerSurfaceRadius());
    }
    if (plate.GetSurfaceRadius() == 0) {
        plate.SetSurfaceRadius(GetFlatContainerSurfaceRadius());
    }
    for (const Sample& sample : _samples) {
        const Helpers::Ploma::SurfaceClickArgs click{GetHand(), true, sample.Moment, sample.Stroke, sample.Pointer};
        // The press is tied to the first sample by its address, not by its moment. If two samples
        // share the first moment, the second is sent as a hover in the same update.
        if (sample.Moment == moment && &sample == &_samples.front()) {
            plate.OnGameObjectPress(click);
        } else if (sample.Moment == moment) {
            plate.OnGameObjectHover(click);
        }
    }
}

} // namespace Zemra::Zarar::ViewModels::Actions
