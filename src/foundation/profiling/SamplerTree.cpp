/*
 * Keeps samples in a tree whose other nodes are the call-stack frames leading to them. `Graft`
 * looks for the deepest node that already encloses the new sample, adds the frames still missing
 * below it, hangs the sample under the last one and marks the path to the root as most recent.
 * Parents own their children, while the pointers back to parents and the lists from the walks are
 * plain views. Ties between equally deep candidates are settled by recentness, which comes from
 * one global counter.
 */
#include "foundation/profiling/SamplerTree.h"

#include "kit/Kit.h"

namespace Zemra::Zarar::Utils::Profiling {
namespace {

struct RefreshCounter {
    int OrderID = 0;
};

// Expects nodes in pre-order. The stack holds the printed nodes that enclose the current one, and
// its size sets the indent. With A and C under Root and B under A, printing C first pops B and A,
// which leaves Root and an indent of two spaces. Nodes left out of the list add no indent.
std::string Display(const std::vector<const SamplerNode*>& nodes) {
    std::string text;
    std::vector<const SamplerNode*> printedAncestors;
    for (const SamplerNode* node : nodes) {
        while (!printedAncestors.empty() && !node->IsDescendantOf(*printedAncestors.back())) {
            printedAncestors.pop_back();
        }
        text += std::string(2 * printedAncestors.size(), ' ') + node->ToString() + '\n';
        printedAncestors.push_back(node);
    }
    return text;
}

// Pairs compare depth first, so depth 5 with recentness 1 beats depth 3 with recentness 9.
bool IsBetter(const SamplerNode& node, const SamplerNode* best) {
    const auto rank = [](const SamplerNode& ranked) { return std::pair(ranked.GetDepth(), ranked.GetRecentness()); };
    return best == nullptr || rank(node) > rank(*best);
}

bool IsOpenSampleOf(const SamplerNode& node, int contextId) {
    const auto& sample = node.GetSample();
    return sample && sample->IsOpen() && sample->ContextID == contextId;
}

} // namespace

void Sample::SetEnd(std::int64_t end, std::int64_t endMemory) {
    if (!IsOpen()) {
        throw Exception("SetEnd shouldn't be called on a sample that has already been ended.");
    }
    End = end;
    EndMemory = endMemory;
}

std::string Sample::ToString() const {
    return Args && !Args->empty() ? Name + '(' + *Args + ')' : Name;
}

SamplerNode::SamplerNode(std::string frameName, int depth) : _name(std::move(frameName)), _depth(depth) {}

// The name is copied before the pointer is moved away, because `_name` is declared ahead of
// `_sample`.
SamplerNode::SamplerNode(std::shared_ptr<Sample> sample, int depth)
    : _name(sample->Name), _sample(std::move(sample)), _depth(depth) {}

std::vector<const SamplerNode*> SamplerNode::GetChildren() const {
    std::vector<const SamplerNode*> children;
    for (const auto& child : _children) {
        children.push_back(child.get());
    }
    return children;
}

bool SamplerNode::IsDescendantOf(const SamplerNode& ancestor) const {
    return _parent != nullptr && (_parent == &ancestor || _parent->IsDescendantOf(ancestor));
}

// The depth is not adjusted here, so the node must have been built with this node's depth plus
// one. The returned reference survives later additions, since the vector holds pointers and not
// nodes.
SamplerNode& SamplerNode::AddChild(std::unique_ptr<SamplerNode> node) {
    node->_parent = this;
    return *_children.emplace_back(std::move(node));
}

SamplerNode& SamplerNode::AddChild(std::shared_ptr<Sample> sample) {
    return AddChild(std::make_unique<SamplerNode>(std::move(sample), _depth + 1));
}

// The whole path gets the same new number, so a node's recentness is that of the latest sample
// filed below it. The counter is never set back, so a new tree goes on from higher numbers.
void SamplerNode::RefreshRecentness() {
    const int orderId = ++Global<RefreshCounter>().OrderID;
    for (SamplerNode* node = this; node != nullptr; node = node->_parent) {
        node->_recentness = orderId;
    }
}

std::vector<const SamplerNode*> SamplerNode::EnumerateNodesDFS() const {
    std::vector<const SamplerNode*> nodes;
    std::vector<const SamplerNode*> pending{this};
    while (!pending.empty()) {
        nodes.push_back(pending.back());
        pending.pop_back();
        const auto children = nodes.back()->GetChildren();
        // Pushed in reverse, so that the first child is popped first and the order stays
        // pre-order.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nodes;
}

std::vector<const SamplerNode*> SamplerNode::EnumerateSamplesDFS() const {
    auto nodes = EnumerateNodesDFS();
    // The starting node stays even if it is a frame, so the list is never empty.
    std::erase_if(nodes, [this](const SamplerNode* node) { return node != this && !node->_sample; });
    return nodes;
}

std::string SamplerNode::DisplayTree() const {
    return Display(EnumerateNodesDFS());
}

std::string SamplerNode::DisplaySamples() const {
    return Display(EnumerateSamplesDFS());
}

SamplerTree::SamplerTree(std::int64_t start, std::int64_t startMemory) {
    const Sample root{.Name = "Root", .Args = std::nullopt, .Start = start, .StartMemory = startMemory};
    // A depth of -1 puts the outermost frames at depth 0.
    _root = std::make_unique<SamplerNode>(std::make_shared<Sample>(root), -1);
}

void SamplerTree::Graft(std::shared_ptr<Sample> sample, std::span<const std::string> frames) {
    const Ancestor ancestor = FindLowestAncestor(sample->ContextID, frames);
    SamplerNode* parent = ancestor.Node != nullptr ? ancestor.Node : _root.get();
    // Goes from the outermost missing frame inwards. With the frames C, B, A and a node known for
    // A, two remain: B is added at depth 1, C at depth 2, and the sample lands at depth 3.
    for (std::size_t remaining = ancestor.FramesToAdd; remaining > 0; --remaining) {
        parent = &parent->AddChild(std::make_unique<SamplerNode>(frames[remaining - 1], parent->GetDepth() + 1));
    }
    parent->AddChild(std::move(sample)).RefreshRecentness();
}

// Matches frames from the outermost inwards, and `FramesToAdd` counts those still unmatched. Take
// the frames Bar, Foo, Main and a sample S open under Main and Foo: Main leaves 2, Foo leaves 1,
// then S becomes the best node with 1 left, so Bar will be added below S. If nothing matches, the
// node stays null and all frames are added under the root.
SamplerTree::Ancestor SamplerTree::FindLowestAncestor(int contextId, std::span<const std::string> frames) const {
    Ancestor best{.FramesToAdd = frames.size()};
    std::vector<SamplerNode*> pending;
    const auto descendInto = [&pending](const SamplerNode& node) {
        for (const auto& child : node._children) {
            pending.push_back(child.get());
        }
    };

    descendInto(*_root);
    while (!pending.empty()) {
        SamplerNode& node = *pending.back();
        pending.pop_back();
        // An open sample uses up no frame, so the count stays as it is. A node that is neither
        // such a sample nor the next frame is dropped with all that lies below it.
        if (IsOpenSampleOf(node, contextId) && IsBetter(node, best.Node)) {
            best.Node = &node;
            descendInto(node);
        } else if (best.FramesToAdd > 0 && node.GetName() == frames[best.FramesToAdd - 1]) {
            // Depth counts the samples on the way too, so below an open sample a frame can lie
            // deeper than the stack is long. It is then not chosen, but its children are still
            // searched.
            if (node.GetDepth() < std::ssize(frames) && IsBetter(node, best.Node)) {
                best = {&node, best.FramesToAdd - 1};
            }
            descendInto(node);
        }
    }
    return best;
}

} // namespace Zemra::Zarar::Utils::Profiling
