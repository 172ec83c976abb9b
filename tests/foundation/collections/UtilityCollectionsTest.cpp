#include "foundation/collections/LimitedSizeStack.h"
#include "foundation/collections/RefCountingHashSet.h"
#include "foundation/collections/TreeIterator.h"

namespace Zemra::Zarar::Helpers {
namespace {

using testing::_, testing::ElementsAre, testing::FieldsAre, testing::IsNull;

std::vector<char> ChildrenOf(char item) {
    std::map<char, std::vector<char>> tree{{'R', {'A', 'B'}}, {'A', {'C'}}, {'B', {'D', 'E'}}};
    return tree[item];
}

TEST(TreeIterator, WalksLevelByLevelAndAsksNoFurtherThanItGoes) {
    std::string asked;
    const TreeIterator<char> tree('R', [&](char item) {
        asked += item;
        return ChildrenOf(item);
    });
    EXPECT_EQ(*std::ranges::find(tree, 'B'), 'B');
    EXPECT_EQ(asked, "R");

    std::string order;
    std::ranges::copy(tree, std::back_inserter(order));
    EXPECT_EQ(order, "RABCDE");
    EXPECT_THROW(TreeIterator<Ptr<Object>>(nullptr, nullptr), ArgumentNullException);
}

TEST(TreeIterator, ADecoratedNodeKnowsItsPlace) {
    const DecoratedTreeIterator<char> tree('R', ChildrenOf);
    const auto node = *std::ranges::find(tree, 'E', &DecoratedTreeNode<char>::Value);
    EXPECT_THAT(node.GetPath(), ElementsAre(FieldsAre('E', _, 1), FieldsAre('B', _, 1), FieldsAre('R', IsNull(), 0)));
}

TEST(RefCountingHashSet, KeepsAnItemUntilEachAddIsTakenBack) {
    RefCountingHashSet<std::string> set(std::vector<std::string>{"x", "x", "y"});
    EXPECT_EQ(set.GetCount(), 2);
    EXPECT_TRUE(set.Remove("x") && set.Contains("x") && set.Remove("x"));
    EXPECT_FALSE(set.Remove("x"));
    EXPECT_THAT(set.GetItems(), ElementsAre("y"));
    EXPECT_THROW(RefCountingHashSet<Ref<Object>>().Add(nullptr), ArgumentNullException);
}

TEST(LimitedSizeStack, AnnouncesWhatItDrops) {
    Core::LimitedSizeStack<int> stack(2);
    std::vector<int> dropped;
    stack.RemoveFromStack += {Testing::Owner(), [&](int item) { dropped.push_back(item); }};
    for (const int item : {1, 2, 3}) {
        stack.Push(item);
    }
    EXPECT_EQ(stack.Pop(), 3);
    stack.Push(4);
    stack.Clear();
    EXPECT_THAT(dropped, ElementsAre(1, 2, 4));
    EXPECT_EQ(stack.Pop(), 0);
}

} // namespace
} // namespace Zemra::Zarar::Helpers
