#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/math/Quaternion.h"

namespace Kelvo {
class Transform;
}

namespace Zemra::Zarar::Views {

/// The boxes that a hover label was drawn in at the places that its placement tried, kept from one placement to the
/// next: while the hand pours beside a flask, the flask's label is placed again in every frame and tries the places of
/// the frame before, at each layout of its list. A box is kept under the bits of all that its measure reads, and found
/// again only under the very same bits; anything else is measured afresh.
class LabelMeasureCache {
public:
    /// Whether kept boxes are found again; checked, each one found is measured afresh all the same, and one that
    /// differs is logged as an error. `QUINTOR_LABEL_MEASURES` set to "off" or "checked" chooses for the process.
    enum class Use : std::uint8_t { Off, On, Checked };

    /// What the process has done with the boxes since it began, or since the globals were reset.
    struct Counts {
        std::uint64_t Measured = 0;
        std::uint64_t Found = 0;
        std::uint64_t Differed = 0;
    };

    static Use GetUse();
    static void SetUse(Use use);
    static const Counts& GetCounts();

    /// Begins to gather what every measure reads alike until the setting is gathered again, as the view and where the
    /// label hangs from do while it is placed.
    void BeginSetting() {
        _setting.clear();
        _gathering = &_setting;
    }
    /// Begins to gather what the next measure reads besides the setting and the point it is made at.
    void BeginInputs() {
        _inputs.clear();
        _gathering = &_inputs;
    }
    void Add(float value) { _gathering->push_back(std::bit_cast<std::uint32_t>(value)); }
    void Add(Kelvo::Vector3 value);
    void Add(Kelvo::Quaternion value);
    void Add(const Kelvo::Rect& value);
    /// The parts of a transform's local pose.
    enum PosePart : std::uint8_t { Position = 1, Rotation = 2, Scale = 4, WholePose = 7 };
    /// A transform whose pose the measure sets in part: it reads only the other parts.
    struct Overridden {
        const Kelvo::Transform* Transform;
        std::uint8_t Parts;
    };
    /// The local pose of each transform from `from` up to the root, or up to `until` but not that one, but for the
    /// parts of it that the measure sets itself.
    void AddPosesUpFrom(const Kelvo::Transform& from, const Kelvo::Transform* until,
                        std::initializer_list<Overridden> overridden = {});

    /// The box drawn at `point` under the inputs gathered: kept, or measured by `measure` and kept.
    template <typename Measure>
    std::optional<Kelvo::Rect> At(Kelvo::Vector3 point, const Measure& measure) {
        if (GetUse() == Use::Off) {
            return measure();
        }
        if (const std::optional<Kelvo::Rect>* kept = Find(point)) {
            return GetUse() == Use::Checked ? Check(*kept, measure()) : *kept;
        }
        return Keep(point, measure());
    }

private:
    struct PointKey {
        std::uint32_t X;
        std::uint32_t Y;
        std::uint32_t Z;
        bool operator==(const PointKey&) const = default;
    };
    struct PointHash {
        std::size_t operator()(const PointKey& key) const;
    };
    /// The boxes kept under one set of inputs.
    struct Kept {
        std::vector<std::uint32_t> Setting;
        std::vector<std::uint32_t> Inputs;
        std::unordered_map<PointKey, std::optional<Kelvo::Rect>, PointHash> Boxes;
    };

    void AddPose(const Kelvo::Transform& transform, std::uint8_t parts);
    const std::optional<Kelvo::Rect>* Find(Kelvo::Vector3 point);
    std::optional<Kelvo::Rect> Keep(Kelvo::Vector3 point, const std::optional<Kelvo::Rect>& box);
    std::optional<Kelvo::Rect> Check(const std::optional<Kelvo::Rect>& kept, const std::optional<Kelvo::Rect>& fresh);
    static PointKey KeyOf(Kelvo::Vector3 point);

    bool IsUnder(const Kept& kept) const { return kept.Inputs == _inputs && kept.Setting == _setting; }

    std::vector<std::uint32_t> _setting;
    std::vector<std::uint32_t> _inputs;
    std::vector<std::uint32_t>* _gathering = &_inputs;
    /// The most recently used first.
    std::vector<Kept> _kept;
};

} // namespace Zemra::Zarar::Views
