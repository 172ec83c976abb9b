#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "core/properties/DependencyObject.h"
#include "kit/xml/XmlElement.h"
#include "save/ISerializationStrategy.h"

namespace Tirnel {
class CollectionBase;
}

namespace Zemra::Zarar::Helpers::Serialization {

class DependencyObjectSerializer;

/// A change that the mirror is still to take in.
class ISerializationEvent {
public:
    virtual ~ISerializationEvent() = default;
    virtual void Consume(DependencyObjectSerializer& serializer) = 0;
};

/// Keeps an XML tree that mirrors a tree of dependency objects all the time, one element per object and one
/// attribute or element per property, and follows their changes; a save then only writes the mirror out.
/// It reads the objects on the main thread only.
class DependencyObjectSerializer : public Object {
    PLAIN_OBJECT(DependencyObjectSerializer, Object)

public:
    /// One mirrored object and its element.
    class SerializerData;

    void Init(DependencyObject& root);
    ~DependencyObjectSerializer() override;

    /// The mirror of a registered object; throws for one that is not.
    const XmlElement& GetXml(const DependencyObject& object) const;
    std::string GetXmlText(const DependencyObject& object) const;
    SerializerData& GetSerializerData(const DependencyObject& object) const;

    /// While queuing, changes wait in the queue until they are consumed.
    void SetQueueEventFunctions(std::function<void(std::unique_ptr<ISerializationEvent>)> enqueue);
    bool IsEventQueued() const { return static_cast<bool>(_enqueueEvent); }
    void EnqueueEvent(std::unique_ptr<ISerializationEvent> event);

    void Destroy();
    void ReleaseReferences() override;

private:
    friend class SerializerData;

    SerializerData& Register(DependencyObject& object, SerializerData* parent, std::string rootName,
                             const Type* expectedType);

    std::vector<Ref<SerializerData>> _nodes;
    std::unordered_map<uint64_t, SerializerData*> _index;
    XmlElementPtr _rootElement;
    std::function<void(std::unique_ptr<ISerializationEvent>)> _enqueueEvent;
};

/// Runs a serializer over the engine: changes queue up and are taken in once per fixed step, on the main
/// thread, so that no other thread ever reads the objects.
class DependencyObjectSerializationStrategy : public Object,
                                              public ::Assets::Zarar::Interfaces::ISerializationStrategy {
    PLAIN_OBJECT(DependencyObjectSerializationStrategy, Object)

public:
    bool IsInitialized() const override { return _serializer != nullptr; }
    void Initialize(Ptr<IDependencyObject> dependencyObject) override;
    void Save(IEngine& engine, Ptr<IDependencyObject> dependencyObject, const std::string& missionId) override;
    void Update(double deltaTime) override;
    void Cleanup() override;

    Ptr<DependencyObjectSerializer> GetSerializer() const { return _serializer; }
    std::size_t GetQueuedCount() const { return _queue.size(); }

    void ReleaseReferences() override;

private:
    Ref<DependencyObjectSerializer> _serializer;
    Weak<DependencyObject> _dependencyObject;
    std::deque<std::unique_ptr<ISerializationEvent>> _queue;
};

} // namespace Zemra::Zarar::Helpers::Serialization
