#include "save/DependencyObjectSerializer.h"

#include "core/bindings/OneTimeBindingHelper.h"
#include "core/markup/MarkupExtension.h"
#include "core/properties/PropertyText.h"
#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/values/ComparisonHelper.h"
#include "kit/text/Regex.h"
#include "kit/xml/XmlDocument.h"
#include "viewmodels/actions/lab/MoveTo.h"
#include "viewmodels/base/IViewModel.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/engine/SavingInfo.h"

namespace Zemra::Zarar::Helpers::Serialization {

namespace {

bool HasFlag(const DependencyProperty& property, DependencyPropertyFlags flag) {
    return (static_cast<int>(property.GetFlags()) & static_cast<int>(flag)) != 0;
}

bool IsDependencyObjectType(const Type& type) {
    return type.IsA(TypeOf<DependencyObject>()) || type.IsA(TypeOf<Interfaces::IDependencyObject>());
}

/// The expressions whose property is written as though it had no value.
std::optional<std::string> SpecificPatternOf(const DependencyProperty& property) {
    if (&property == &ViewModels::Actions::MoveTo::TargetCharacterProperty) {
        return Regex::Escape("{Binding Player, ElementId=Engine}");
    }
    return std::nullopt;
}

/// A save of the mirror, in place of the model's document.
class SerializerSavingInfo : public ViewModels::SavingInfo {
    PLAIN_OBJECT(SerializerSavingInfo, ViewModels::SavingInfo)

public:
    void Init(std::string_view simulationPath, std::string mirror) {
        Super::Init(simulationPath);
        _mirror = std::move(mirror);
    }

protected:
    std::string SerializeModel() override { return std::string(XmlDocument::Utf8Declaration) + _mirror; }

private:
    std::string _mirror;
};

} // namespace

/// The node of one object: its element, the attribute of each simple property and the node of each child.
class DependencyObjectSerializer::SerializerData : public Object {
    PLAIN_OBJECT(SerializerData, Object)

public:
    void Init(DependencyObjectSerializer& serializer, DependencyObject& object, std::string elementName,
              SerializerData* parent) {
        _serializer = &serializer;
        _object = &object;
        _parent = parent;
        Element = XmlElement::Create(elementName);
    }

    DependencyObject& GetObject() const { return *_object; }

    void Populate(const Type* expectedType) {
        DependencyObject& object = *_object;
        if (expectedType && expectedType != &object.RuntimeType()) {
            Element->SetAttribute("xsi:type", object.RuntimeType().GetName() + "Model");
        }
        if (const Ptr<Tirnel::CollectionBase> collection = Cast<Tirnel::CollectionBase>(&object)) {
            _collection = collection;
            for (const Ptr<DependencyObject>& item : collection->GetBaseItems()) {
                if (item) {
                    SerializerData& itemNode = _serializer->Register(*item, this, "", nullptr);
                    _items.push_back(&itemNode);
                    Attach(itemNode);
                }
            }
            collection->OnItemInsert += {this, &SerializerData::OnItemInsert};
            collection->OnItemRemove += {this, &SerializerData::OnItemRemove};
            collection->OnItemsClear += {this, &SerializerData::OnItemsClear};
        }
        for (const DependencyProperty* property : object.GetDependencyProperties()) {
            if (!IsKept(*property)) {
                continue;
            }
            const Type& type = property->GetValueType();
            if (!IsDependencyObjectType(type) || property->IsReference()) {
                UpdateAttribute(*property, object.GetValueAnyType(*property));
            } else if (const Ptr<DependencyObject> value = Cast<DependencyObject>(object.GetValueAnyType(*property))) {
                AddChild(*property, *value);
            }
            object.AddHandler(*property, {this, &SerializerData::OnPropertyChanged});
            _kept.push_back(property);
        }
    }

    void Unsubscribe() {
        if (const Ptr<DependencyObject> object = _object) {
            for (const DependencyProperty* property : _kept) {
                object->RemoveHandler(*property, {this, &SerializerData::OnPropertyChanged});
            }
        }
        if (const Ptr<Tirnel::CollectionBase> collection = _collection) {
            collection->OnItemInsert -= {this, &SerializerData::OnItemInsert};
            collection->OnItemRemove -= {this, &SerializerData::OnItemRemove};
            collection->OnItemsClear -= {this, &SerializerData::OnItemsClear};
        }
    }

    /// Applies a property change to the mirror; called at once or when its event is consumed.
    void UpdatePropertyValue(const DependencyProperty& property, const Value& oldValue, const Value& newValue) {
        const Type& type = property.GetValueType();
        if (!IsDependencyObjectType(type) || property.IsReference()) {
            UpdateAttribute(property, newValue);
            return;
        }
        if (SerializerData** old = FindChild(property)) {
            (*old)->Element->Remove();
            std::erase(_children, *old);
            std::erase_if(_childByProperty, [&](const auto& entry) { return entry.first == &property; });
        }
        static_cast<void>(oldValue);
        if (const Ptr<DependencyObject> value = Cast<DependencyObject>(newValue)) {
            AddChild(property, *value);
        }
    }

    void InsertItem(int position, DependencyObject& item) {
        SerializerData& itemNode = _serializer->Register(item, this, "", nullptr);
        if (position >= 0 && position < static_cast<int>(_items.size())) {
            _items[static_cast<size_t>(position)]->Element->AddBeforeSelf(itemNode.Element);
            _items.insert(_items.begin() + position, &itemNode);
        } else {
            _items.push_back(&itemNode);
            Attach(itemNode);
        }
    }

    void RemoveItem(int position) {
        if (position < 0 || position >= static_cast<int>(_items.size())) {
            return;
        }
        _items[static_cast<size_t>(position)]->Element->Remove();
        _items.erase(_items.begin() + position);
        RemoveIfEmpty();
    }

    void ClearItems() {
        for (SerializerData* item : _items) {
            item->Element->Remove();
        }
        _items.clear();
        RemoveIfEmpty();
    }

    XmlElementPtr Element;

private:
    static bool IsKept(const DependencyProperty& property) {
        if (property.IsIgnoreOnSerializing()) {
            return false;
        }
        return !HasFlag(property, DependencyPropertyFlags::NonPersistent) ||
               HasFlag(property, DependencyPropertyFlags::NonPersistentOnPurpose);
    }

    SerializerData** FindChild(const DependencyProperty& property) {
        for (auto& [owner, child] : _childByProperty) {
            if (owner == &property) {
                return &child;
            }
        }
        return nullptr;
    }

    void AddChild(const DependencyProperty& property, DependencyObject& value) {
        const std::string name = property.IsCompactCollection() ? "" : property.GetName();
        SerializerData& child = _serializer->Register(value, this, name, &property.GetValueType());
        if (&child == this) {
            return;
        }
        _children.push_back(&child);
        _childByProperty.emplace_back(&property, &child);
        if (!child._collection || !child._items.empty()) {
            Attach(child);
        }
    }

    /// A child element joins only where no sibling of the same name (and id) stands already.
    void Attach(SerializerData& child) {
        if (child.Element->GetParent()) {
            return;
        }
        const std::string* id = child.Element->FindAttribute("Id");
        for (XmlElement* sibling = Element->GetFirstElement(); sibling; sibling = sibling->GetNextElement()) {
            if (sibling->GetName() == child.Element->GetName() && !_collection) {
                const std::string* siblingId = sibling->FindAttribute("Id");
                if (!id || (siblingId && *siblingId == *id)) {
                    return;
                }
            }
        }
        Element->Append(child.Element);
    }

    void RemoveIfEmpty() {
        if (!Element->HasElements() && _parent && Element->GetParent()) {
            Element->Remove();
        }
    }

    /// The text of the property, and whether the attribute is written at all.
    std::optional<std::string> TextOf(const DependencyProperty& property, const Value& value) const {
        DependencyObject& object = *_object;
        if (object.HasMarkupExtensionForProperty(property)) {
            const std::string expression = object.GetMarkupExtension(property)->GetText();
            if (const auto specific = SpecificPatternOf(property); specific && Regex(*specific).IsMatch(expression)) {
                return std::nullopt;
            }
            const Regex global(Regex::Escape("{Binding}"));
            const Regex oneTime(OneTimeBindingHelper::GetOneTimeBindingPattern(property));
            for (const Regex* pattern : {&global, &oneTime}) {
                if (const RegexMatch match = pattern->Match(expression)) {
                    if (match.Groups.size() < 2) {
                        return std::nullopt;
                    }
                    return match[1];
                }
            }
            return expression;
        }
        if (value.IsNull()) {
            return std::nullopt;
        }
        if (object.IsPropertyValueInherited(property) ||
            ComparisonHelper::CompareBoxedValues(property.GetValueType(), value, property.GetDefaultValue())) {
            return std::nullopt;
        }
        const Value text = Core::PropertyText::ToModelText(property, value);
        return text.IsNull() ? std::nullopt : std::optional<std::string>(ToText(text));
    }

    void UpdateAttribute(const DependencyProperty& property, const Value& value) {
        const std::string name = property.GetAlias().empty() ? property.GetName() : std::string(property.GetAlias());
        if (const std::optional<std::string> text = TextOf(property, value)) {
            Element->SetAttribute(name, *text);
        } else {
            Element->RemoveAttribute(name);
        }
    }

    void OnPropertyChanged(DependencyObject&, const DependencyPropertyChangedEventArgs& change);
    void OnItemInsert(Tirnel::CollectionBase&, int position, Ptr<DependencyObject> item);
    void OnItemRemove(Tirnel::CollectionBase&, int position);
    void OnItemsClear(Tirnel::CollectionBase&);

    DependencyObjectSerializer* _serializer = nullptr;
    Weak<DependencyObject> _object;
    Weak<Tirnel::CollectionBase> _collection;
    SerializerData* _parent = nullptr;
    std::vector<SerializerData*> _children;
    std::vector<std::pair<const DependencyProperty*, SerializerData*>> _childByProperty;
    std::vector<SerializerData*> _items;
    std::vector<const DependencyProperty*> _kept;
};

namespace {

using SerializerData = DependencyObjectSerializer::SerializerData;

class PropertySerializationEvent : public ISerializationEvent {
public:
    PropertySerializationEvent(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change)
        : _eventSender(&sender), _property(&change.Property), _oldValue(change.OldValue), _newValue(change.NewValue) {}

    void Consume(DependencyObjectSerializer& serializer) override {
        if (const Ptr<DependencyObject> sender = _eventSender) {
            serializer.GetSerializerData(*sender).UpdatePropertyValue(*_property, _oldValue, _newValue);
        }
    }

private:
    Weak<DependencyObject> _eventSender;
    const DependencyProperty* _property;
    Value _oldValue;
    Value _newValue;
};

class CollectionSerializationEvent : public ISerializationEvent {
public:
    enum class Kind { Insert, Remove, Clear };

    CollectionSerializationEvent(Kind kind, DependencyObject& sender, int position, Ptr<DependencyObject> item)
        : _kind(kind), _sender(&sender), _position(position), _item(item) {}

    void Consume(DependencyObjectSerializer& serializer) override {
        const Ptr<DependencyObject> sender = _sender;
        if (!sender) {
            return;
        }
        SerializerData& node = serializer.GetSerializerData(*sender);
        switch (_kind) {
        case Kind::Insert:
            if (_item) {
                node.InsertItem(_position, *_item);
            }
            break;
        case Kind::Remove:
            node.RemoveItem(_position);
            break;
        case Kind::Clear:
            node.ClearItems();
            break;
        }
    }

private:
    Kind _kind;
    Weak<DependencyObject> _sender;
    int _position;
    Ref<DependencyObject> _item;
};

} // namespace

void SerializerData::OnPropertyChanged(DependencyObject& sender, const DependencyPropertyChangedEventArgs& change) {
    if (_serializer->IsEventQueued()) {
        _serializer->EnqueueEvent(std::make_unique<PropertySerializationEvent>(sender, change));
    } else {
        UpdatePropertyValue(change.Property, change.OldValue, change.NewValue);
    }
}

void SerializerData::OnItemInsert(Tirnel::CollectionBase& collection, int position, Ptr<DependencyObject> item) {
    if (_serializer->IsEventQueued()) {
        _serializer->EnqueueEvent(std::make_unique<CollectionSerializationEvent>(
            CollectionSerializationEvent::Kind::Insert, collection, position, item));
    } else if (item) {
        InsertItem(position, *item);
    }
}

void SerializerData::OnItemRemove(Tirnel::CollectionBase& collection, int position) {
    if (_serializer->IsEventQueued()) {
        _serializer->EnqueueEvent(std::make_unique<CollectionSerializationEvent>(
            CollectionSerializationEvent::Kind::Remove, collection, position, nullptr));
    } else {
        RemoveItem(position);
    }
}

void SerializerData::OnItemsClear(Tirnel::CollectionBase& collection) {
    if (_serializer->IsEventQueued()) {
        _serializer->EnqueueEvent(std::make_unique<CollectionSerializationEvent>(
            CollectionSerializationEvent::Kind::Clear, collection, 0, nullptr));
    } else {
        ClearItems();
    }
}

void DependencyObjectSerializer::Init(DependencyObject& root) {
    SerializerData& node = Register(root, nullptr, root.RuntimeType().GetXmlRootName(), nullptr);
    node.Element->SetAttribute("xmlns:xsi", std::string(XmlSchemaInstanceNamespace));
    node.Element->SetAttribute("xmlns:xsd", std::string(XmlSchemaNamespace));
    _rootElement = node.Element;
}

DependencyObjectSerializer::~DependencyObjectSerializer() = default;

DependencyObjectSerializer::SerializerData& DependencyObjectSerializer::Register(DependencyObject& object,
                                                                                 SerializerData* parent,
                                                                                 std::string rootName,
                                                                                 const Type* expectedType) {
    if (const auto found = _index.find(object.GetSerial()); found != _index.end()) {
        return *found->second;
    }
    // A view model registered without a name writes its properties into its parent's element: this is how a
    // compact collection is written.
    if (rootName.empty() && parent && expectedType && Is<IViewModel>(object)) {
        return *parent;
    }
    if (rootName.empty()) {
        rootName = object.RuntimeType().GetXmlRootName();
    }
    const Ref<SerializerData> node = Make<SerializerData>(*this, object, rootName, parent);
    SerializerData& made = *node;
    _nodes.push_back(node);
    _index[object.GetSerial()] = &made;
    made.Populate(expectedType);
    return made;
}

const XmlElement& DependencyObjectSerializer::GetXml(const DependencyObject& object) const {
    return *GetSerializerData(object).Element;
}

std::string DependencyObjectSerializer::GetXmlText(const DependencyObject& object) const {
    return GetXml(object).ToString();
}

DependencyObjectSerializer::SerializerData& DependencyObjectSerializer::GetSerializerData(
    const DependencyObject& object) const {
    const auto found = _index.find(object.GetSerial());
    if (found == _index.end()) {
        throw KeyNotFoundException("The object {0} is not mirrored.", object.RuntimeType().GetName());
    }
    return *found->second;
}

void DependencyObjectSerializer::SetQueueEventFunctions(
    std::function<void(std::unique_ptr<ISerializationEvent>)> enqueue) {
    _enqueueEvent = std::move(enqueue);
}

void DependencyObjectSerializer::EnqueueEvent(std::unique_ptr<ISerializationEvent> event) {
    if (_enqueueEvent) {
        _enqueueEvent(std::move(event));
    }
}

void DependencyObjectSerializer::Destroy() {
    for (const Ref<SerializerData>& node : _nodes) {
        node->Unsubscribe();
    }
    _nodes.clear();
    _index.clear();
}

void DependencyObjectSerializer::ReleaseReferences() {
    Destroy();
    Super::ReleaseReferences();
}

void DependencyObjectSerializationStrategy::Initialize(Ptr<IDependencyObject> dependencyObject) {
    DependencyObject& root = dependencyObject->AsDependencyObject();
    _dependencyObject = &root;
    _serializer = Make<DependencyObjectSerializer>(root);
    _serializer->SetQueueEventFunctions(
        [this](std::unique_ptr<ISerializationEvent> event) { _queue.push_back(std::move(event)); });
}

void DependencyObjectSerializationStrategy::Save(IEngine& engine, Ptr<IDependencyObject> dependencyObject,
                                                 const std::string& missionId) {
    // Whatever waits in the queue belongs to the save.
    Update(0);
    const Ptr<DependencyObject> object = dependencyObject ? &dependencyObject->AsDependencyObject() : nullptr;
    if (!_serializer || !object) {
        return;
    }
    const Ref<SerializerSavingInfo> savingInfo =
        Make<SerializerSavingInfo>(engine.GetPathHelper()->GetSimulationPath(""), _serializer->GetXmlText(*object));
    savingInfo->IsCompressed = true;
    savingInfo->ServerApi = Model::Enums::Api::SaveGame;
    savingInfo->AdditionalInfos.Add("missionId", missionId);
    ViewModels::Engine& running = ViewModels::Engine::GetDefault();
    running.SaveGame(*savingInfo, {&running, [&running](bool isSaving) { running.SetIsSaving(isSaving); }});
}

void DependencyObjectSerializationStrategy::Update(double) {
    while (!_queue.empty() && _serializer) {
        const std::unique_ptr<ISerializationEvent> event = std::move(_queue.front());
        _queue.pop_front();
        try {
            event->Consume(*_serializer);
        } catch (const std::exception& failure) {
            DebugHelper::LogError(LogCategory::Platform, "", failure);
            throw;
        }
    }
}

void DependencyObjectSerializationStrategy::Cleanup() {
    _queue.clear();
    if (_serializer) {
        _serializer->Destroy();
    }
}

void DependencyObjectSerializationStrategy::ReleaseReferences() {
    Cleanup();
    _serializer = nullptr;
    Super::ReleaseReferences();
}

} // namespace Zemra::Zarar::Helpers::Serialization
