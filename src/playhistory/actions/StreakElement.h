/*
 * Holds the settings and progress of a step that plays a stroke back from text. The properties
 * supply the hand, the samples and two fallback radii. Activate turns the texts into _samples
 * once, so a text changed afterwards has no effect until the next activation.
 */
#pragma once

#include "model/values/Vector2.h"
#include "platform/math/Vector.h"
#include "playhistory/actions/AutomatedInteraction.h"

namespace Zemra::Zarar::Model::Actions {
class StreakElementModel;
}

namespace Zemra::Zarar::ViewModels {
class FlatContainer;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// Draws a recorded streak over a flat container again, in as many steps as it took. The three texts are
/// parallel lists with one entry for each sample, separated by ";".
class StreakElement : public AutomatedInteraction {
    OBJECT(StreakElement, AutomatedInteraction)

public:
    static const Property<Model::HandType> HandProperty;
    // Whole numbers, one per sample. Gaps count: "5;6;9" takes five updates.
    static const Property<std::string> FrameMomentsProperty;
    // Each entry needs at least two numbers separated by commas, as in "0.1,0.2;0.3,0.4".
    static const Property<std::string> StreakSequenceProperty;
    // Each entry needs at least three numbers separated by commas.
    static const Property<std::string> MousePositionsProperty;
    // Used only if the flat container reports a surface radius of 0.
    static const Property<float> FlatContainerSurfaceRadiusProperty;
    // Used only if the held container's normalized surface radius is 0.
    static const Property<float> HeldContainerSurfaceRadiusProperty;

    void Init(Model::Actions::StreakElementModel& model, Ptr<IViewModel> parent);

    Model::HandType GetHand() const { return Get(HandProperty); }
    void SetHand(Model::HandType value) { Set(HandProperty, value); }
    std::string GetFrameMoments() const { return Get(FrameMomentsProperty); }
    void SetFrameMoments(const std::string& value) { Set(FrameMomentsProperty, value); }
    std::string GetStreakSequence() const { return Get(StreakSequenceProperty); }
    void SetStreakSequence(const std::string& value) { Set(StreakSequenceProperty, value); }
    std::string GetMousePositions() const { return Get(MousePositionsProperty); }
    void SetMousePositions(const std::string& value) { Set(MousePositionsProperty, value); }
    float GetFlatContainerSurfaceRadius() const { return Get(FlatContainerSurfaceRadiusProperty); }
    void SetFlatContainerSurfaceRadius(float value) { Set(FlatContainerSurfaceRadiusProperty, value); }
    float GetHeldContainerSurfaceRadius() const { return Get(HeldContainerSurfaceRadiusProperty); }
    void SetHeldContainerSurfaceRadius(float value) { Set(HeldContainerSurfaceRadiusProperty, value); }
    Kind GetKind() const override { return Kind::Streak; }
    void Activate() override;

protected:
    void DoInvoke() override;
    void InternalUpdate(double deltaTime) override;

private:
    // Joins the entries found at one index in the three lists.
    struct Sample {
        int Moment;
        Model::Vector2 Stroke;
        Kelvo::Vector3 Pointer;
    };

    std::vector<Sample> ReadSamples() const;
    void DoStroke(FlatContainer& plate, int64_t moment) const;

    // Kept in list order: the front sample opens the stroke and the back one dates the release.
    std::vector<Sample> _samples;
    int64_t _firstMoment = 0;
    int64_t _lastMoment = 0;
    // Counts the updates since DoInvoke that found a container, not all updates.
    int64_t _momentsPassed = 0;
};

} // namespace Zemra::Zarar::ViewModels::Actions
