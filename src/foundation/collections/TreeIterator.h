#pragma once

#include "foundation/collections/AbsentItem.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace Zemra::Zarar::Helpers {

/// Walks a tree level by level, so that the first match of a search is the shallowest one.
/// Children are asked for only when the walk needs them; a walk that stops early asks no further.
template <class Item, class Node>
class AbstractTreeIterator {
public:
    using DescendantsGetter = std::function<std::vector<Item>(const Item&)>;

    /// One walk in progress.
    class Cursor {
    public:
        using value_type = Node;
        using difference_type = std::ptrdiff_t;

        explicit Cursor(const AbstractTreeIterator& tree)
            : _tree(&tree), _nodes{tree.GetNode(tree._root, nullptr, 0)} {}

        Node operator*() const { return _nodes[_current]; }
        bool operator==(std::default_sentinel_t) const { return _current == _nodes.size(); }

        Cursor& operator++() {
            ++_current;
            while (_current == _nodes.size() && _expanded < _nodes.size()) {
                const Node parent = _nodes[_expanded++];
                const auto children = _tree->GetNodes(_tree->_descendantsGetter(_tree->GetItem(parent)), parent);
                _nodes.insert(_nodes.end(), children.begin(), children.end());
            }
            return *this;
        }
        void operator++(int) { ++*this; }

    private:
        const AbstractTreeIterator* _tree;
        std::vector<Node> _nodes;
        std::size_t _current = 0;
        std::size_t _expanded = 0;
    };

    AbstractTreeIterator(Item root, DescendantsGetter descendantsGetter)
        : _root(std::move(root)), _descendantsGetter(std::move(descendantsGetter)) {
        ThrowIfAbsent(_root, "root");
        ThrowIfAbsent(_descendantsGetter, "descendantsGetter");
    }
    virtual ~AbstractTreeIterator() = default;

    Cursor begin() const { return Cursor(*this); }
    std::default_sentinel_t end() const { return {}; }

    std::vector<Node> GetNodes(const std::vector<Item>& items, const Node& parent) const {
        std::vector<Node> nodes;
        nodes.reserve(items.size());
        for (const Item& item : items) {
            nodes.push_back(GetNode(item, &parent, static_cast<int>(nodes.size())));
        }
        return nodes;
    }

protected:
    virtual Item GetItem(const Node& node) const = 0;
    virtual Node GetNode(const Item& item, const Node* parent, int index) const = 0;

private:
    Item _root;
    DescendantsGetter _descendantsGetter;
};

/// Yields the items of a tree in level order.
template <class T>
class TreeIterator : public AbstractTreeIterator<T, T> {
public:
    using AbstractTreeIterator<T, T>::AbstractTreeIterator;

protected:
    T GetItem(const T& node) const override { return node; }
    T GetNode(const T& item, const T*, int) const override { return item; }
};

/// An item together with its place in the tree.
template <class T>
struct DecoratedTreeNode {
    T Value;
    std::shared_ptr<const DecoratedTreeNode> Parent;
    int Index = 0;

    /// This node, its parent, and so on up to the root.
    std::vector<DecoratedTreeNode> GetPath() const {
        std::vector<DecoratedTreeNode> path;
        for (const DecoratedTreeNode* node = this; node != nullptr; node = node->Parent.get()) {
            path.push_back(*node);
        }
        return path;
    }
};

/// Yields the items of a tree in level order, each with its parent and its position among its siblings.
template <class T>
class DecoratedTreeIterator : public AbstractTreeIterator<T, DecoratedTreeNode<T>> {
public:
    using TreeNode = DecoratedTreeNode<T>;
    using AbstractTreeIterator<T, TreeNode>::AbstractTreeIterator;

protected:
    T GetItem(const TreeNode& node) const override { return node.Value; }

    TreeNode GetNode(const T& item, const TreeNode* parent, int index) const override {
        return {item, parent != nullptr ? std::make_shared<const TreeNode>(*parent) : nullptr, index};
    }
};

} // namespace Zemra::Zarar::Helpers
