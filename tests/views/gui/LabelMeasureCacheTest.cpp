#include "views/gui/panels/LabelMeasureCache.h"

#include <cmath>
#include <functional>
#include <limits>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/SceneTest.h"
#include "support/Testing.h"

namespace Zemra::Zarar::Views {

namespace {

using Kelvo::Rect;
using Kelvo::Vector3;

/// A measure that counts its calls and gives the box it is told to.
struct CountedMeasure {
    int Calls = 0;
    Rect Box{0, 20, 30, 40};

    std::optional<Rect> operator()() {
        ++Calls;
        return Box;
    }
};

/// A screen under a stand, and a label under the screen, whose poses are inputs of a measure; the label's rotation and
/// scale the measure sets itself.
class LabelMeasureCacheTest : public Testing::SceneTest {
protected:
    LabelMeasureCacheTest()
        : _stand(Kelvo::GameObject::Create("Stand").GetTransform()),
          _screen(Kelvo::GameObject::Create("Screen", _stand).GetTransform()),
          _label(Kelvo::GameObject::Create("Label", _screen).GetTransform()) {}

    /// The box at the point under what the measure reads now: the view's field as the setting, the stand's and the
    /// label's poses.
    std::optional<Rect> At(Vector3 point, CountedMeasure& measure) {
        _cache.BeginSetting();
        _cache.Add(_fieldOfView);
        _cache.BeginInputs();
        _cache.AddPosesUpFrom(_label, nullptr, {{&_label, LabelMeasureCache::Rotation | LabelMeasureCache::Scale}});
        return _cache.At(point, std::ref(measure));
    }

    LabelMeasureCache _cache;
    Kelvo::Transform& _stand;
    Kelvo::Transform& _screen;
    Kelvo::Transform& _label;
    float _fieldOfView = 60;
};

TEST_F(LabelMeasureCacheTest, ABoxIsFoundAgainOnlyAtTheSamePointUnderTheSameBitsOfAllThatItReads) {
    CountedMeasure measure;
    const Vector3 point{1, 2, 3};
    At(point, measure);
    // Each of these changes one bit or more of what the measure reads, however little it moves: it is measured anew.
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"the stand moves by the least step", [&] { _stand.SetLocalPosition({std::nextafter(0.0f, 1.0f), 0, 0}); }},
        {"the stand's zero turns negative", [&] { _stand.SetLocalPosition({-0.0f, 0, 0}); }},
        {"the screen turns", [&] { _screen.SetLocalEulerAngles({0, 1, 0}); }},
        {"the screen grows", [&] { _screen.SetLocalScale({1, 1.0001f, 1}); }},
        {"the label moves", [&] { _label.SetLocalPosition({0, 0, 0.5f}); }},
        {"the field of view widens", [&] { _fieldOfView = 61; }},
        {"the field of view is no number", [&] { _fieldOfView = std::numeric_limits<float>::quiet_NaN(); }},
        {"the label goes under the stand", [&] { _label.SetParent(&_stand); }},
    };
    for (const auto& [change, apply] : changes) {
        const int before = measure.Calls;
        EXPECT_TRUE(At(point, measure)) << change;
        EXPECT_EQ(measure.Calls, before) << change << ": found again before the change";
        apply();
        At(point, measure);
        EXPECT_EQ(measure.Calls, before + 1) << change;
    }
    // What the measure sets itself plays no part, nor does the point's least change go unseen.
    const int before = measure.Calls;
    _label.SetLocalEulerAngles({0, 0, 30});
    _label.SetLocalScale({2, 2, 2});
    At(point, measure);
    EXPECT_EQ(measure.Calls, before);
    At({1, 2, std::nextafter(3.0f, 4.0f)}, measure);
    EXPECT_EQ(measure.Calls, before + 1);
    EXPECT_EQ(LabelMeasureCache::GetCounts().Differed, 0u);
}

TEST_F(LabelMeasureCacheTest, BoxesKeptUnderEarlierInputsAreFoundAgainWhenTheyComeBack) {
    CountedMeasure measure;
    // A placement tries each layout of its list in turn, every frame: each keeps its own boxes.
    for (int frame = 0; frame < 3; ++frame) {
        for (const float field : {60.0f, 61.0f, 62.0f, 63.0f}) {
            _fieldOfView = field;
            for (int place = 0; place < 50; ++place) {
                At({static_cast<float>(place), 0, 2}, measure);
            }
        }
    }
    EXPECT_EQ(measure.Calls, 200);
    EXPECT_EQ(LabelMeasureCache::GetCounts().Found, 400u);
}

TEST_F(LabelMeasureCacheTest, OffItMeasuresEachTimeAndCheckedItTellsABoxThatDiffersFromTheOneMeasuredAfresh) {
    CountedMeasure measure;
    LabelMeasureCache::SetUse(LabelMeasureCache::Use::Off);
    At({0, 0, 1}, measure);
    At({0, 0, 1}, measure);
    EXPECT_EQ(measure.Calls, 2);
    EXPECT_EQ(LabelMeasureCache::GetCounts().Found, 0u);

    LabelMeasureCache::SetUse(LabelMeasureCache::Use::Checked);
    At({0, 0, 1}, measure);
    EXPECT_EQ(At({0, 0, 1}, measure), measure.Box);
    EXPECT_EQ(measure.Calls, 4);
    EXPECT_EQ(LabelMeasureCache::GetCounts().Differed, 0u);
    // Something that the inputs leave out changed the box, if only by the sign of a zero: found again, it is told, and
    // the fresh one given.
    Testing::ExpectLogged(testing::HasSubstr("differs from its box measured afresh"));
    measure.Box.x = -0.0f;
    const std::optional<Rect> given = At({0, 0, 1}, measure);
    ASSERT_TRUE(given);
    EXPECT_TRUE(std::signbit(given->x));
    EXPECT_EQ(LabelMeasureCache::GetCounts().Differed, 1u);
}

} // namespace

} // namespace Zemra::Zarar::Views
