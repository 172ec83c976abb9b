#include <random>

#include "StandIns.h"
#include "core/properties/HeldValue.h"
#include "support/Testing.h"

namespace Testing::StandIns {
namespace {

/// What a held value should give, kept apart from it and owning nothing: a plain value that it owns, or an object,
/// which it owns or observes, and which the account only observes.
struct Account {
    bool IsWeak = false;
    bool IsObject = false;
    Value Plain;
    Weak<Object> Target;

    Value Expected() const { return Target || IsWeak ? Value(Target) : Plain; }
};

TEST(HeldValue, OwnsOrObservesAsEachSetSaysHoweverOneFollowsAnother) {
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U}) {
        std::mt19937 random(seed);
        // Objects that the test itself keeps, and objects that only the held value may keep.
        std::vector<Ref<Object>> kept = {Make<Object>(), Make<Object>()};
        HeldValue held;
        Account account;
        for (int step = 0; step < 600; ++step) {
            const std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(step);
            const int kind = static_cast<int>(random() % 6);
            Value value;
            if (kind == 0) {
                value = static_cast<int>(random() % 100);
            } else if (kind == 1) {
                value = std::string(random() % 40, 'x');
            } else if (kind == 2) {
                value = kept[random() % kept.size()];
            } else if (kind == 3) {
                value = Make<Object>();
            } else if (kind == 4 && !kept.empty()) {
                // The test lets go of one of its objects: observed alone, it goes at the next freeing.
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(random() % kept.size()));
                kept.push_back(Make<Object>());
                FreeUnreferencedObjects();
                ASSERT_EQ(held.IsLost(), account.IsWeak && !account.Target) << where;
                // An owned object stays while it is held, even where nothing else keeps it.
                ASSERT_TRUE(!account.IsObject || account.IsWeak || account.Target) << where;
                ASSERT_EQ(held.Get(), account.Expected()) << where;
                continue;
            }
            const bool isWeak = random() % 2 == 0;
            const bool exchange = random() % 3 == 0;
            const Value before = account.Expected();
            if (exchange) {
                ASSERT_EQ(held.Exchange(value, isWeak), before) << where;
            } else {
                held.Set(value, isWeak);
            }
            // Only an object is held weakly; null and plain values are owned whatever the caller says.
            const bool isObject = static_cast<bool>(value.GetObject());
            account = {.IsWeak = isWeak && isObject, .IsObject = isObject, .Plain = isObject ? Value() : value};
            account.Target = value.GetObject();
            value = Value();
            FreeUnreferencedObjects();
            ASSERT_EQ(held.Get(), account.Expected()) << where;
            ASSERT_EQ(held.Peek() == nullptr, account.IsWeak) << where;
            if (const Value* owned = held.Peek()) {
                ASSERT_EQ(*owned, account.Expected()) << where;
            }
            ASSERT_EQ(held.IsLost(), account.IsWeak && !account.Target) << where;
            ASSERT_TRUE(!isObject || account.IsWeak || account.Target) << where;
        }
    }
}

TEST(HeldValue, ObservesADependencyObjectAndOwnsAnythingElseUnlessToldOtherwise) {
    const Ref<Engine> engine = Make<Engine>();
    Ref<Thing> thing = Make<Thing>(*Make<ThingModel>(), engine);
    const HeldValue observed(thing);
    const HeldValue owned(Value(Make<Object>()));
    FreeUnreferencedObjects();
    EXPECT_EQ(observed.Peek(), nullptr);
    EXPECT_EQ(observed.Get(), Value(thing));
    ASSERT_NE(owned.Peek(), nullptr);
    EXPECT_TRUE(owned.Get().GetObject());

    thing = nullptr;
    FreeUnreferencedObjects();
    EXPECT_TRUE(observed.IsLost());
    EXPECT_TRUE(observed.Get().IsNull());
    EXPECT_FALSE(owned.IsLost());
    EXPECT_TRUE(owned.Get().GetObject());
}

} // namespace
} // namespace Testing::StandIns
