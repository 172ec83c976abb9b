/*
 * Checks the small helpers for lists, maps, enums, view models and caches, mostly at their edges:
 * empty input, absent objects and search limits. Node and Room form the parent chains for the
 * ancestor search, and Node is also the tagged object of the tag tests. The structs local to a
 * test offer just the methods that the helper calls and have no base class, so those helpers take
 * a type by its shape.
 */
#include "foundation/extensions/CollectionExtensions.h"
#include "foundation/extensions/IUwrCacheHelperExtensions.h"
#include "foundation/extensions/SetupExtensions.h"
#include "foundation/extensions/ValueExtensions.h"
#include "foundation/extensions/ViewModelExtensions.h"
#include "support/Testing.h"

namespace Zemra::Zarar::Helpers::Extensions {
namespace {

using Texts = std::vector<std::string>;

class Node : public Object {
    PLAIN_OBJECT(Node, Object)

public:
    void Init(Ptr<Node> parent = nullptr) { _parent = parent; }
    Ptr<Node> GetParent() const { return _parent; }
    Texts GetTags() const { return {"glass", "hot"}; }

private:
    // Keeps the whole chain alive, since Descend hands back only the lowest node.
    Ref<Node> _parent;
};

class Room : public Node {
    PLAIN_OBJECT(Room, Node)
};

// Hangs each new node below the previous one, so the given node becomes ancestor number `levels`
// of the result. With 0 levels it comes back itself.
Ref<Node> Descend(Ref<Node> node, int levels) {
    for (int level = 0; level < levels; ++level) {
        node = Make<Node>(node);
    }
    return node;
}

TEST(CollectionExtensions, SearchReplaceAndJoin) {
    std::vector numbers{1, 2, 2};
    const auto isTwo = [](int number) { return number == 2; };
    // Only the first match is replaced: 1, 2, 2 becomes 1, 5, 2, which leaves the remaining 2 at
    // index 2.
    ListExtensions::AddOrReplace(numbers, isTwo, 5);
    EXPECT_EQ(EnumerableExtensions::IndexOf(numbers, isTwo), 2);
    EXPECT_EQ(ListExtensions::CombineToString(numbers, ", "), "1, 5, 2");
    // An empty list gives no text at all, which callers can tell from an empty string.
    EXPECT_EQ(ListExtensions::CombineToString(Texts{}, ", "), std::nullopt);
    EXPECT_THAT(ListExtensions::Shuffle(numbers), testing::UnorderedElementsAre(1, 2, 5));
    EXPECT_EQ(EnumerableExtensions::ToHashSet(Texts{"a", "a"}).size(), 1u);

    const std::vector<Ref<Node>> nodes{nullptr, Make<Node>()};
    EXPECT_EQ(LINQExtensions::WhereNotNull(nodes).front(), nodes[1]);
}

TEST(DictionaryExtension, OverwritesOnlyWhenAsked) {
    OrderedMap<std::string, int> map{{"a", 1}};
    // Without overwriting, "a" keeps 1 and "b" enters as 3; the next call may overwrite and makes
    // it 4. GetOrAdd then leaves "a" alone and adds only "c".
    DictionaryExtension::Combine(map, {{"a", 2}, {"b", 3}}, false);
    DictionaryExtension::Combine(map, {{"b", 4}}, true);
    DictionaryExtension::GetOrAdd(map, "a", [](const auto&) { return 5; });
    DictionaryExtension::GetOrAdd(map, "c", [](const auto&) { return 6; });
    EXPECT_EQ(map.GetValues(), (std::vector{1, 4, 6}));
}

TEST(ValueExtensions, KnowOppositesAndUnsetPositions) {
    using Model::Enums::HandednessEnum;
    EXPECT_EQ(EnumExtensions::ToOpposite(Model::HandType::Unknown), Model::HandType::Unknown);
    EXPECT_EQ(EnumExtensions::ToHandType(EnumExtensions::ToOpposite(HandednessEnum::Left)), Model::HandType::Primary);
    // One infinite component is not enough to count as the unset position.
    EXPECT_FALSE(VectorExtensions::IsInfinity({HUGE_VALF, 0}));
    EXPECT_TRUE(VectorExtensions::IsInfinity(Model::Vector2::Infinity()));
    EXPECT_EQ(SetupExtensions::GetPlatformMode(true, true), MarkupSupport::PlatformMode::Unknown);
}

TEST(ViewableTagExtensions, AnAbsentViewableHasNoTags) {
    EXPECT_TRUE(ViewableTagExtensions::ContainsTag(*Make<Node>(), "hot"));
    EXPECT_TRUE(ViewableTagExtensions::ContainsAnyTag(Make<Node>(), Texts{"cold", "glass"}));
    // Tags are compared with case, so "Hot" does not match "hot".
    EXPECT_FALSE(ViewableTagExtensions::ContainsAnyTagOf(Texts{"Hot"}, Make<Node>()));
    EXPECT_FALSE(ViewableTagExtensions::ContainsTag(Ptr<Node>(), "hot"));
}

TEST(ParentFinder, ExaminesAtMost501Ancestors) {
    const auto room = Make<Room>();
    EXPECT_EQ(ParentFinder::FindParentOfType<Room>(*room), nullptr);
    // Room is the 501st ancestor here and is still found. A chain that ends after 500 gives null,
    // but 501 ancestors without a match throw.
    EXPECT_EQ(ParentFinder::FindParentOfType<Room>(*Descend(room, 501)), room);
    EXPECT_EQ(ParentFinder::FindParentOfType<Room>(*Descend(Make<Node>(), 500)), nullptr);
    EXPECT_THROW(ParentFinder::FindParentOfType<Room>(*Descend(Make<Node>(), 501)), PlatformException);
}

TEST(UniquelizeId, TriesAThousandSuffixes) {
    struct Scope {
        std::string FreeId;
        // Reports every id but one as taken, which forces the search to run exactly up to FreeId.
        bool ContainsOwnKey(const std::string& id) const { return id != FreeId; }
    };
    using HierarchicalDictionaryExtensions::UniquelizeId;
    EXPECT_EQ(UniquelizeId(Scope{"id"}, "id"), "id");
    EXPECT_EQ(UniquelizeId(Scope{"id_1000"}, "id"), "id_1000");
    EXPECT_THROW(UniquelizeId(Scope{"id_1001"}, "id"), PlatformException);
}

TEST(IUwrCacheHelperExtensions, EitherKindOfEntryCountsAsCached) {
    struct {
        bool IsCachedByHash(const std::string& url) const { return url == "a"; }
        bool IsCachedByInt(const std::string& url) const { return url == "b"; }
    } cache;
    EXPECT_FALSE(IUwrCacheHelperExtensions::AnyUncachedAssets(cache, Texts{"a", "b"}));
    EXPECT_EQ(IUwrCacheHelperExtensions::FilterUncachedAssets(cache, {"d", "a", "c"}), (Texts{"d", "c"}));
}

} // namespace
} // namespace Zemra::Zarar::Helpers::Extensions
