#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "core/properties/DependencyObject.h"
#include "kit/xml/XmlElement.h"
#include "save/ISerializationStrategy.h"

namespace Zemra::Zarar::Helpers::Serialization {

/// What one edit of the mirror does.
enum class MirrorEditKind : uint8_t {
    /// A new element `Name` for `Node`.
    Create,
    SetAttribute,
    RemoveAttribute,
    /// `Other` joins `Node` unless `Node` holds a child of the same name (and the same id) already.
    Attach,
    /// `Node` leaves its parent.
    Detach,
    /// The item `Other` goes before the item at `Position` of `Node`, or at the end.
    InsertItem,
    /// `Flag`: an element left without child elements leaves its parent.
    RemoveItem,
    ClearItems,
    /// The items of a value collection: one element `Name` for each of `Texts`.
    SetValueItems,
};

/// One step in building or changing the mirror. Edits are plain data: they are worked out on the main thread,
/// where the objects live, and may be applied on another.
struct MirrorEdit {
    MirrorEditKind Kind;
    uint64_t Node = 0;
    uint64_t Other = 0;
    int Position = 0;
    bool Flag = false;
    std::string Name;
    std::string Text;
    std::vector<std::string> Texts;
};

/// The XML tree itself, keyed by node numbers. It never touches an object, so that a worker thread can build it
/// while the objects go on changing on the main thread. Not locked: its owner holds the lock.
class SerializerMirror {
public:
    void Apply(const MirrorEdit& edit);
    /// Throws for a node that it does not hold.
    std::string GetText(uint64_t node) const;
    XmlElementPtr GetCopy(uint64_t node) const;
    bool Contains(uint64_t node) const { return _nodes.contains(node); }

private:
    struct Node {
        XmlElementPtr Element;
        std::vector<uint64_t> Items;
    };

    Node& At(uint64_t node);
    const Node& At(uint64_t node) const;
    void Attach(Node& parent, Node& child);
    static void RemoveIfEmpty(Node& node);

    std::unordered_map<uint64_t, Node> _nodes;
};

/// Where the worker hands over what must happen on the main thread.
class MainThreadQueue {
public:
    void Enqueue(std::function<void()> action);
    /// Runs one queued action, unless the queue is busy or empty; main thread only.
    void RunOne();
    void Clear();
    bool IsEmpty() const;

private:
    mutable std::mutex _lock;
    std::deque<std::function<void()>> _actions;
};

/// A change that the mirror is still to take in, made of plain data only.
class ISerializationEvent {
public:
    virtual ~ISerializationEvent() = default;
    /// The caller holds the mirror's lock. Without a main-thread queue, what concerns the engine runs at once.
    virtual void Consume(SerializerMirror& mirror, MainThreadQueue* mainThreadQueue) = 0;
};

/// Keeps an XML tree that mirrors a tree of dependency objects all the time, one element per object and one
/// attribute or element per property, and follows their changes; a save then only writes the mirror out.
/// The objects are read on the main thread only; while events are queued, the mirror takes the changes in
/// wherever the queue is consumed.
class DependencyObjectSerializer : public Object {
    PLAIN_OBJECT(DependencyObjectSerializer, Object)

public:
    using EventSink = std::function<void(std::unique_ptr<ISerializationEvent>)>;

    /// One mirrored object: what it subscribed to and which nodes its properties have.
    class SerializerData;

    /// With a sink, even the first build of the mirror goes there.
    void Init(DependencyObject& root, EventSink enqueue = {});
    ~DependencyObjectSerializer() override;

    /// The mirror of a registered object, as far as it has taken the changes in: a copy, which the worker does
    /// not change under its reader.
    XmlElementPtr GetXml(const DependencyObject& object) const;
    std::string GetXmlText(const DependencyObject& object) const;
    /// Throws for an object that is not registered.
    SerializerData& GetSerializerData(const DependencyObject& object) const;
    uint64_t GetNodeOf(const DependencyObject& object) const;

    /// While queuing, changes wait in the queue until they are consumed.
    void SetQueueEventFunctions(EventSink enqueue) { _enqueueEvent = std::move(enqueue); }
    bool IsEventQueued() const { return static_cast<bool>(_enqueueEvent); }
    void EnqueueEvent(std::unique_ptr<ISerializationEvent> event);

    /// Takes an event in at once, under the mirror's lock: what a consumer does.
    void Consume(ISerializationEvent& event, MainThreadQueue* mainThreadQueue);

    void Destroy();
    void ReleaseReferences() override;

private:
    friend class SerializerData;

    /// Under the element name of the object's class.
    SerializerData& RegisterDependencyObject(DependencyObject& object, std::vector<MirrorEdit>& edits);
    SerializerData& RegisterDependencyProperty(DependencyObject& object, SerializerData* parent, std::string rootName,
                                               const Type* expectedType, std::vector<MirrorEdit>& edits);
    /// Applies the edits of one change, or queues them as an event of that kind.
    template <class Event>
    void Commit(std::vector<MirrorEdit> edits);
    uint64_t NewValueNode() { return ++_lastValueNode; }

    std::vector<Ref<SerializerData>> _nodes;
    std::unordered_map<uint64_t, SerializerData*> _index;
    uint64_t _rootNode = 0;
    // Value collections have no object of their own; their numbers lie far above any serial number.
    uint64_t _lastValueNode = uint64_t{1} << 62;
    EventSink _enqueueEvent;
    mutable std::mutex _mirrorLock;
    SerializerMirror _mirror;
};

/// Runs a serializer over the engine. The main thread works out every change as plain edits and queues them; a
/// worker thread of its own builds and updates the mirror and sleeps while the queue is empty. A save writes the
/// mirror's text on the worker and hands it back to the main thread, which passes it to the engine.
class DependencyObjectSerializationStrategy : public Object,
                                              public ::Assets::Zarar::Interfaces::ISerializationStrategy {
    PLAIN_OBJECT(DependencyObjectSerializationStrategy, Object)

public:
    ~DependencyObjectSerializationStrategy() override;

    static constexpr bool UseBackgroundTask = true;

    /// True once the worker has built the mirror.
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize(Ptr<IDependencyObject> dependencyObject) override;
    void Save(IEngine& engine, Ptr<IDependencyObject> dependencyObject, const std::string& missionId) override;
    /// Runs one action that the worker handed back.
    void Update(double deltaTime) override;
    void Cleanup() override;

    Ptr<DependencyObjectSerializer> GetSerializer() const { return _serializer; }
    /// Blocks until the worker has taken in every queued change.
    void WaitUntilIdle();
    std::size_t GetQueuedCount() const;

    void ReleaseReferences() override;

private:
    void Enqueue(std::unique_ptr<ISerializationEvent> event);
    void ConsumeEvents();
    void StopWorker();

    mutable std::mutex _serializationEventQueueLock;
    std::condition_variable _eventQueued;
    std::condition_variable _idle;
    std::deque<std::unique_ptr<ISerializationEvent>> _queue;
    int _eventsInProgress = 0;
    MainThreadQueue _mainThreadQueue;
    Ref<DependencyObjectSerializer> _serializer;
    Weak<DependencyObject> _dependencyObject;
    std::thread _worker;
    std::atomic<bool> _isEventQueueLoopRunning = false;
    std::atomic<bool> _isInitialized = false;
};

} // namespace Zemra::Zarar::Helpers::Serialization
