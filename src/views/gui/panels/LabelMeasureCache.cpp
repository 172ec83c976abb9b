#include "views/gui/panels/LabelMeasureCache.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <string_view>

#include "foundation/logging/DebugHelper.h"
#include "kit/Global.h"
#include "kit/text/Format.h"
#include "platform/scene/Transform.h"

namespace Zemra::Zarar::Views {

namespace {

/// As many sets of inputs as a placement tries layouts, with room to spare: the whole list, in rows of two to four,
/// and at four smaller sizes.
constexpr size_t MostKept = 12;
/// A placement among many things tries some thousands of places; more than this under one set of inputs, and the
/// boxes kept under it are dropped, so that memory stays bounded however long the inputs stay.
constexpr size_t MostBoxes = 8192;

LabelMeasureCache::Use UseChosenForTheProcess() {
    const char* chosen = std::getenv("QUINTOR_LABEL_MEASURES");
    const std::string_view use = chosen ? chosen : "";
    if (use == "off") {
        return LabelMeasureCache::Use::Off;
    }
    return use == "checked" ? LabelMeasureCache::Use::Checked : LabelMeasureCache::Use::On;
}

struct MeasureSwitch {
    LabelMeasureCache::Use Use = UseChosenForTheProcess();
    LabelMeasureCache::Counts Counts;
};

MeasureSwitch& Switch() {
    return Kit::Global<MeasureSwitch>();
}

/// Two boxes are the same where every bit of them is: a zero of either sign, or a NaN, is no exception.
bool AreTheSameBits(const std::optional<Kelvo::Rect>& a, const std::optional<Kelvo::Rect>& b) {
    const auto bitsOf = [](const Kelvo::Rect& box) {
        return std::array{std::bit_cast<std::uint32_t>(box.x), std::bit_cast<std::uint32_t>(box.y),
                          std::bit_cast<std::uint32_t>(box.width), std::bit_cast<std::uint32_t>(box.height)};
    };
    return a.has_value() == b.has_value() && (!a || bitsOf(*a) == bitsOf(*b));
}

std::string TextOf(const std::optional<Kelvo::Rect>& box) {
    return box ? box->ToString() : std::string{"none"};
}

} // namespace

LabelMeasureCache::Use LabelMeasureCache::GetUse() {
    return Switch().Use;
}

void LabelMeasureCache::SetUse(Use use) {
    Switch().Use = use;
}

const LabelMeasureCache::Counts& LabelMeasureCache::GetCounts() {
    return Switch().Counts;
}

void LabelMeasureCache::Add(Kelvo::Vector3 value) {
    Add(value.x);
    Add(value.y);
    Add(value.z);
}

void LabelMeasureCache::Add(Kelvo::Quaternion value) {
    Add(value.x);
    Add(value.y);
    Add(value.z);
    Add(value.w);
}

void LabelMeasureCache::Add(const Kelvo::Rect& value) {
    Add(value.x);
    Add(value.y);
    Add(value.width);
    Add(value.height);
}

void LabelMeasureCache::AddPose(const Kelvo::Transform& transform, std::uint8_t parts) {
    // Gathered apart and added at once: a placement gathers some thousands of poses.
    std::array<std::uint32_t, 11> words{parts};
    size_t count = 1;
    const auto add = [&](std::initializer_list<float> values) {
        for (const float value : values) {
            words[count++] = std::bit_cast<std::uint32_t>(value);
        }
    };
    if (parts & Position) {
        const Kelvo::Vector3 position = transform.GetLocalPosition();
        add({position.x, position.y, position.z});
    }
    if (parts & Rotation) {
        const Kelvo::Quaternion rotation = transform.GetLocalRotation();
        add({rotation.x, rotation.y, rotation.z, rotation.w});
    }
    if (parts & Scale) {
        const Kelvo::Vector3 scale = transform.GetLocalScale();
        add({scale.x, scale.y, scale.z});
    }
    _gathering->insert(_gathering->end(), words.begin(), words.begin() + static_cast<std::ptrdiff_t>(count));
}

void LabelMeasureCache::AddPosesUpFrom(const Kelvo::Transform& from, const Kelvo::Transform* until,
                                       std::initializer_list<Overridden> overridden) {
    std::uint32_t count = 0;
    for (const Kelvo::Transform* each = &from; each && each != until; each = each->GetParent().Get()) {
        std::uint8_t parts = WholePose;
        for (const Overridden& set : overridden) {
            if (set.Transform == each) {
                parts &= static_cast<std::uint8_t>(~set.Parts);
            }
        }
        AddPose(*each, parts);
        ++count;
    }
    _gathering->push_back(count);
}

std::size_t LabelMeasureCache::PointHash::operator()(const PointKey& key) const {
    std::uint64_t hash = 0x9e3779b97f4a7c15ULL;
    for (const std::uint32_t part : {key.X, key.Y, key.Z}) {
        hash = (hash ^ part) * 0x100000001b3ULL;
        hash ^= hash >> 29;
    }
    return static_cast<std::size_t>(hash);
}

LabelMeasureCache::PointKey LabelMeasureCache::KeyOf(Kelvo::Vector3 point) {
    return {std::bit_cast<std::uint32_t>(point.x), std::bit_cast<std::uint32_t>(point.y),
            std::bit_cast<std::uint32_t>(point.z)};
}

const std::optional<Kelvo::Rect>* LabelMeasureCache::Find(Kelvo::Vector3 point) {
    const auto same = std::ranges::find_if(_kept, [&](const Kept& kept) { return IsUnder(kept); });
    if (same == _kept.end()) {
        return nullptr;
    }
    // The inputs of the last measure come first, as those of the next one mostly are.
    std::rotate(_kept.begin(), same, same + 1);
    const auto found = _kept.front().Boxes.find(KeyOf(point));
    if (found == _kept.front().Boxes.end()) {
        return nullptr;
    }
    ++Switch().Counts.Found;
    return &found->second;
}

std::optional<Kelvo::Rect> LabelMeasureCache::Keep(Kelvo::Vector3 point, const std::optional<Kelvo::Rect>& box) {
    ++Switch().Counts.Measured;
    if (_kept.empty() || !IsUnder(_kept.front())) {
        if (_kept.size() >= MostKept) {
            _kept.pop_back();
        }
        _kept.insert(_kept.begin(), Kept{_setting, _inputs, {}});
    }
    Kept& kept = _kept.front();
    if (kept.Boxes.size() >= MostBoxes) {
        kept.Boxes.clear();
    }
    kept.Boxes.emplace(KeyOf(point), box);
    return box;
}

std::optional<Kelvo::Rect> LabelMeasureCache::Check(const std::optional<Kelvo::Rect>& kept,
                                                    const std::optional<Kelvo::Rect>& fresh) {
    if (!AreTheSameBits(kept, fresh)) {
        ++Switch().Counts.Differed;
        Helpers::Logging::DebugHelper::LogError(
            LogCategory::Platform,
            Format("A hover label's kept box {0} differs from its box measured afresh, {1}: a measure "
                   "reads something that its inputs leave out.",
                   TextOf(kept), TextOf(fresh)));
    }
    return fresh;
}

} // namespace Zemra::Zarar::Views
