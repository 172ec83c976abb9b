#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zemra::Zarar::Interfaces {

/// A node that knows its place in a tree.
template <class T>
class ITreeNode {
public:
    virtual ~ITreeNode() = default;

    virtual const T* GetParent() const = 0;
    virtual std::vector<const T*> GetChildren() const = 0;
    virtual int GetDepth() const = 0;
    /// A node is not its own descendant.
    virtual bool IsDescendantOf(const T& ancestor) const = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Utils::Profiling {

/// One measured section. Times are milliseconds and memory is bytes; -1 stands for "none" throughout.
struct Sample {
    std::string Name;
    std::optional<std::string> Args;
    std::int64_t Start = 0;
    std::int64_t End = -1;
    int ContextID = -1;
    std::int64_t StartMemory = -1;
    std::int64_t EndMemory = -1;

    bool IsOpen() const { return End < 0; }
    void SetEnd(std::int64_t end, std::int64_t endMemory);
    std::string ToString() const;
};

enum class NodeType { None, Sample, Frame };

/// A sample, or a call-stack frame on the way to one.
class SamplerNode : public Interfaces::ITreeNode<SamplerNode> {
public:
    SamplerNode(std::string frameName, int depth);
    SamplerNode(std::shared_ptr<Sample> sample, int depth);

    const std::string& GetName() const { return _name; }
    NodeType GetType() const { return _sample ? NodeType::Sample : NodeType::Frame; }
    const std::shared_ptr<Sample>& GetSample() const { return _sample; }
    /// Higher for the node under which a sample was filed later.
    std::int64_t GetRecentness() const { return _recentness; }
    int GetChildrenCount() const { return static_cast<int>(_children.size()); }
    std::string ToString() const { return _sample ? _sample->ToString() : _name; }

    const SamplerNode* GetParent() const override { return _parent; }
    std::vector<const SamplerNode*> GetChildren() const override;
    int GetDepth() const override { return _depth; }
    bool IsDescendantOf(const SamplerNode& ancestor) const override;

    SamplerNode& AddChild(std::unique_ptr<SamplerNode> node);
    SamplerNode& AddChild(std::shared_ptr<Sample> sample);
    void RefreshRecentness();

    /// Pre-order walks that begin with this node.
    std::vector<const SamplerNode*> EnumerateNodesDFS() const;
    std::vector<const SamplerNode*> EnumerateSamplesDFS() const;
    /// One indented line for each node, or for each sample.
    std::string DisplayTree() const;
    std::string DisplaySamples() const;

private:
    friend class SamplerTree;

    std::string _name;
    std::shared_ptr<Sample> _sample;
    int _depth;
    std::int64_t _recentness = 0;
    SamplerNode* _parent = nullptr;
    std::vector<std::unique_ptr<SamplerNode>> _children;
};

/// Files each sample under the open sample or the known call-stack frames that enclose it.
class SamplerTree {
public:
    SamplerTree(std::int64_t start, std::int64_t startMemory);

    const SamplerNode& GetRoot() const { return *_root; }

    /// The frames are listed innermost first.
    void Graft(std::shared_ptr<Sample> sample, std::span<const std::string> frames);

private:
    struct Ancestor {
        SamplerNode* Node = nullptr;
        std::size_t FramesToAdd = 0;
    };

    Ancestor FindLowestAncestor(int contextId, std::span<const std::string> frames) const;

    std::unique_ptr<SamplerNode> _root;
};

} // namespace Zemra::Zarar::Utils::Profiling
