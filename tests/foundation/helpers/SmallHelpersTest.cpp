/*
 * Checks small helpers with direct calls and worked values: number comparison, easing, argument
 * checks, dictionaries, a text list, encryption and reflection. Each test builds the objects it
 * needs, so none depends on another having run. Where a test makes several calls on one
 * dictionary, the later expectations rest on the earlier additions, refusals and removals. The
 * reflection tests share one small described class that gives them a generic base and members to
 * look up.
 */
#include <cfloat>
#include <cmath>

#include "foundation/collections/BidirectionalDictionary.h"
#include "foundation/collections/RoundedFloatDictionary.h"
#include "foundation/helpers/DataEncryptor.h"
#include "foundation/helpers/PlayHistoryHelper.h"
#include "foundation/helpers/ReflectionHelper.h"
#include "foundation/helpers/ThrowHelper.h"
#include "foundation/text/StringList.h"
#include "foundation/values/MathExtensions.h"
#include "foundation/values/MathHelper.h"
#include "support/Testing.h"

namespace Zemra::Zarar::Helpers {
namespace {

using namespace Extensions;
using testing::HasSubstr;

// Combines a generic base with a reference to its own type, so one class serves both the checks on
// class names and the walk along a path of members.
class Shelf : public List<std::string> {
    OBJECT(Shelf, List<std::string>)

public:
    Ref<Shelf> Next;
    int Height = 3;
};

void Shelf::Describe(TypeBuilder<Shelf>& type) {
    type.Member("Next", &Shelf::Next).Member("Height", &Shelf::Height);
}

TEST(MathExtensions, ComparesRelativelyToTheLargerNumber) {
    EXPECT_TRUE(MathExtensions::ApproximatelyEquals(1, 1.0000001, 1e-6));
    // The gap is only 1e-9, yet it is as large as the larger number itself, so a relative
    // tolerance of 1e-6 refuses it.
    EXPECT_FALSE(MathExtensions::ApproximatelyEquals(0, -1e-9, 1e-6));
    // Infinity minus infinity is NaN, so equal infinities cannot be recognised by their
    // difference.
    EXPECT_TRUE(MathExtensions::ApproximatelyEquals(HUGE_VAL, HUGE_VAL, 0));
    EXPECT_FALSE(MathExtensions::ApproximatelyEquals(HUGE_VAL, DBL_MAX, 1));
    // The gap of 2 is measured against the mean of 1 and 3, which is 2; against the larger number
    // it would give about 0.67.
    EXPECT_EQ(MathHelper::GetRelativeDifference(1, 3), 1);
    EXPECT_EQ(MathHelper::GetRelativeDifference(0, 0), 0);
}

TEST(MathExtensions, EasesAndFindsPowersOfTwo) {
    // 2 + 4 * (1 - 0.5 * 0.5) = 5, so the second argument is the end value and not the distance.
    EXPECT_EQ(MathExtensions::EaseOutQuad(2, 6, 0.5f), 5);
    EXPECT_EQ(MathExtensions::EaseInOutQuad(0, 8, 0.25f), 1);
    EXPECT_EQ(MathExtensions::EaseInOutQuad(0, 8, 0.75f), 7);
    // The nearest power wins and a tie goes up: 11 is nearer to 8, while 12 lies midway between 8
    // and 16 and gives 16. Numbers below 1 give 1.
    for (const auto& [number, nearest] : {std::pair{-4, 1}, {3, 4}, {5, 4}, {8, 8}, {11, 8}, {12, 16}}) {
        EXPECT_EQ(MathExtensions::RoundToNextPowerOfTwo(number), nearest);
    }
    EXPECT_EQ(MathExtensions::CeilToNextPowerOfTwo(5), 8);
}

TEST(ThrowHelper, NamesTheArgument) {
    EXPECT_THAT(Testing::FailureOf([] { ThrowHelper::ThrowIfSmallerThan(3, 5, "count"); }),
                HasSubstr("[count] must be greateror equal to [5] but instead had a value of [3]."));
    EXPECT_NO_THROW(ThrowHelper::ThrowIfGreaterThan(5.0, 5, "count"));
    EXPECT_THAT(Testing::FailureOf([] { ThrowHelper::ThrowIfNullOrEmpty("", "url"); }),
                HasSubstr("[url] cannot be empty"));
    EXPECT_THROW(ThrowHelper::ThrowIfNullOrEmpty(std::nullopt, "url"), ArgumentNullException);
}

TEST(RoundedFloatDictionary, TreatsKeysThatRoundAlikeAsOne) {
    RoundedFloatDictionary<char> heights{2};
    heights.Add(0.135f, 'b');
    // 0.125 is exact in binary, so 12.5 hundredths is a true tie and goes to the even 12. The key
    // 0.12 then collides with it, while 0.13 finds nothing.
    heights.Add(0.125f, 'a');
    EXPECT_THROW(heights.Add(0.12f, 'c'), ArgumentException);
    // The lookup rounds to 14 as 0.135 did, and hands back the key as it was first given.
    EXPECT_EQ(heights.At(0.14f), std::pair(0.135f, 'b'));
    EXPECT_THROW(heights.At(0.13f), KeyNotFoundException);
    EXPECT_EQ(heights.SortAscendingByKey().begin()->first, 12);
}

TEST(BidirectionalDictionary, StaysOneToOne) {
    Core::BidirectionalDictionary<std::string, int> map{{{"a", 1}, {"b", 2}}};
    // The key is new but its value already belongs to "a"; the refused pair must leave no trace in
    // the forward keys read below.
    EXPECT_THROW(map.Add("c", 1), ArgumentException);
    map.RemoveReverse(1);
    EXPECT_EQ(map.GetForwardKeys(), std::vector<std::string>{"b"});
    EXPECT_EQ(map.TryGetValueReverse(1), nullptr);
    EXPECT_THROW(map.RemoveForward("a"), KeyNotFoundException);
}

TEST(StringList, WritesEachTextOnce) {
    EXPECT_EQ((StringList{{"b", "a", "b"}}).ToString(), "b;a");
}

TEST(DataEncryptor, DecryptsWhatItEncryptedAndGivesNothingOnFailure) {
    const Encryption::DataEncryptor encryptor;
    EXPECT_EQ(encryptor.DecryptString(*encryptor.EncryptString("größe")), "größe");
    // Only the first 2 bytes are encrypted, and they come back filled up with zero bytes to 8. The
    // explicit length keeps those zeros in the expected string.
    EXPECT_EQ(encryptor.Decrypt(*encryptor.Encrypt("abc", 2)), std::string("ab\0\0\0\0\0\0", 8));
    EXPECT_NE(Encryption::DataEncryptor{}.GetKey(), encryptor.GetKey());
    EXPECT_EQ(encryptor.Decrypt("short"), std::nullopt);
}

TEST(ReflectionHelper, KnowsGenericClassesByTheirNames) {
    EXPECT_TRUE(ReflectionHelper::IsSubclassOfRawGeneric(TypeOf<Shelf>(), "Kit.List"));
    EXPECT_FALSE(ReflectionHelper::IsBaseCollection(TypeOf<Shelf>(), true));
    EXPECT_EQ(ReflectionHelper::GetNameWithGenericParameters(TypeOf<List<Shelf>>()), "List[Shelf]");
    EXPECT_THAT(Testing::FailureOf([] { ReflectionHelper::FindType("No.Such"); }),
                HasSubstr("Unable to find type: No.Such"));
}

TEST(ReflectionExtensions, FollowsAPathOfMembers) {
    const auto shelf = Make<Shelf>();
    shelf->Next = Make<Shelf>();
    EXPECT_EQ(ReflectionExtensions::GetPropValue<int>(shelf, "Next.Height"), 3);
    // The second shelf has no Next, so the path breaks off there and gives a null value instead of
    // throwing.
    EXPECT_TRUE(ReflectionExtensions::GetPropValue(shelf, "Next.Next.Height").IsNull());
    EXPECT_THROW(ReflectionExtensions::GetPropValue<int>(shelf, "Width"), InvalidCastException);
}

} // namespace
} // namespace Zemra::Zarar::Helpers
