/*
 * Keeps an XML mirror of a tree of objects up to date change by change, so that a save only writes
 * out what is there. SerializerData listens to an object on the main thread and turns changes into
 * edits. The strategy queues these as events for a worker thread, which applies them to
 * SerializerMirror under _mirrorLock. A save is an event in the same queue, so it sees the changes
 * queued before it and none queued later. Its text returns through MainThreadQueue, of which each
 * Update runs one action. Initialize has to come before Save.
 */
#include "save/DependencyObjectSerializer.h"

#include "core/bindings/OneTimeBindingHelper.h"
#include "core/collections/IObservableCollection.h"
#include "core/markup/MarkupExtension.h"
#include "core/properties/PropertyText.h"
#include "engine/IEngine.h"
#include "foundation/files/PathHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/values/ComparisonHelper.h"
#include "kit/text/Regex.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "model/scene/SurfacePoint.h"
#include "viewmodels/actions/lab/MoveTo.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/base/IViewModel.h"
#include "viewmodels/base/collections/Collection.h"
#include "viewmodels/progression/engine/Engine.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/progression/quizzes/TextCollections.h"

#include <sys/resource.h>
#include <unistd.h>

namespace Zemra::Zarar::Helpers::Serialization {

namespace {

using Edits = std::vector<MirrorEdit>;
using EditKind = MirrorEditKind;

bool HasFlag(const DependencyProperty& property, DependencyPropertyFlags flag) {
    return (static_cast<int>(property.GetFlags()) & static_cast<int>(flag)) != 0;
}

bool IsDependencyObjectType(const Type& type) {
    return type.IsA(TypeOf<DependencyObject>()) || type.IsA(TypeOf<Interfaces::IDependencyObject>());
}

/// Written as elements of their own; any other property is an attribute.
bool IsElementProperty(const DependencyProperty& property) {
    // A reference stays an attribute although its type is an object, so its target is not
    // registered as a child here.
    return IsDependencyObjectType(property.GetValueType()) && !property.IsReference();
}

bool IsKept(const DependencyProperty& property) {
    // The ignore mark wins over both flags. NonPersistent alone keeps a property out, and
    // NonPersistentOnPurpose beside it brings the property back in.
    if (property.IsIgnoreOnSerializing()) {
        return false;
    }
    return !HasFlag(property, DependencyPropertyFlags::NonPersistent) ||
           HasFlag(property, DependencyPropertyFlags::NonPersistentOnPurpose);
}

std::string AttributeNameOf(const DependencyProperty& property) {
    // Only attributes take the alias; child elements and value lists go by the property's own
    // name.
    return property.GetAlias().empty() ? property.GetName() : std::string(property.GetAlias());
}

/// The expressions whose property is written as though it had no value.
std::optional<std::string> SpecificPatternOf(const DependencyProperty& property) {
    // Compared by address, so this holds for that one property and not for another of the same
    // name.
    if (&property == &ViewModels::Actions::MoveTo::TargetCharacterProperty) {
        return Regex::Escape("{Binding Player, ElementId=Engine}");
    }
    return std::nullopt;
}

/// The element name of the items of a list of plain values that is written as elements, if it is one.
std::optional<std::string> ItemAliasOf(const Value& value) {
    const Ptr<Object> object = Cast<Object>(value);
    const auto* aliased = dynamic_cast<const Interfaces::IHaveItemSerializationAlias*>(object.Get());
    // An empty item name counts as none, and the property is then written as an attribute.
    if (!aliased || aliased->GetItemName().empty()) {
        return std::nullopt;
    }
    return aliased->GetItemName();
}

std::vector<std::string> ItemTextsOf(const Value& value) {
    std::vector<std::string> texts;
    if (const auto items = Core::TryGetItems(value)) {
        for (const Value& item : *items) {
            texts.push_back(ToText(item));
        }
    }
    return texts;
}

/// The text of a value as the mirror writes it; none stands for no attribute.
std::optional<std::string> ValueText(const DependencyProperty& property, const Value& value) {
    // Each entry ends with a semicolon, the last one too: amounts 2 and 3 at points P and Q give
    // "P:2;Q:3;". A map without points gives no attribute.
    if (const Ptr<Model::PointAmountMap> amounts = Cast<Model::PointAmountMap>(value)) {
        std::string text;
        for (const Ptr<Model::SurfacePoint>& point : amounts->GetKeys()) {
            text += Format("{0}:{1};", point->ToString(), amounts->Find(*point).value_or(0));
        }
        return text.empty() ? std::nullopt : std::optional(text);
    }
    if (value.Is<DateTime>()) {
        return value.As<DateTime>().ToString("s");
    }
    const Value text = Core::PropertyText::ToModelText(property, value);
    // Null gives no attribute, whereas an empty string is written as an attribute with empty text.
    if (text.IsNull()) {
        return std::nullopt;
    }
    std::string written = ToText(text);
    // An empty list of surface points is no value either.
    if (written.empty() && Core::TryGetItems(value)) {
        return std::nullopt;
    }
    return written;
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
    // The mirror's text is that of one element, so the XML declaration is put in front here.
    std::string SerializeModel() override { return std::string(XmlDocument::Utf8Declaration) + _mirror; }

private:
    std::string _mirror;
};

void SaveMirrorText(const std::string& simulationPath, std::string text, const std::string& missionId) {
    const Ref<SerializerSavingInfo> savingInfo = Make<SerializerSavingInfo>(simulationPath, std::move(text));
    savingInfo->IsCompressed = true;
    savingInfo->ServerApi = Model::Enums::Api::SaveGame;
    savingInfo->AdditionalInfos.Add("missionId", missionId);
    // The default engine does the saving; the one passed to the strategy's Save only supplied the
    // path.
    ViewModels::Engine& engine = ViewModels::Engine::GetDefault();
    engine.SaveGame(*savingInfo, {&engine, [&engine](bool isSaving) { engine.SetIsSaving(isSaving); }});
}

/// Holds the handler of one value collection, so that the handler goes with it.
class ValueCollectionListener : public Object {
    PLAIN_OBJECT(ValueCollectionListener, Object)

public:
    void Init() {}
};

/// A change of properties or items, worked out already.
class ChangeSerializationEvent : public ISerializationEvent {
public:
    explicit ChangeSerializationEvent(Edits edits) : _edits(std::move(edits)) {}

    void Consume(SerializerMirror& mirror, MainThreadQueue*) override {
        // The order counts: a node's Create has to come before the edits that name it, as the
        // mirror throws on an unknown node.
        for (const MirrorEdit& edit : _edits) {
            mirror.Apply(edit);
        }
    }

private:
    Edits _edits;
};

/// A property's new value; also the first build of the mirror.
class PropertySerializationEvent : public ChangeSerializationEvent {
    using ChangeSerializationEvent::ChangeSerializationEvent;
};

// Works just as its base does; only the type tells an insertion from other changes.
class CollectionInsertSerializationEvent : public ChangeSerializationEvent {
    using ChangeSerializationEvent::ChangeSerializationEvent;
};

class CollectionRemoveSerializationEvent : public ChangeSerializationEvent {
    using ChangeSerializationEvent::ChangeSerializationEvent;
};

class CollectionClearSerializationEvent : public ChangeSerializationEvent {
    using ChangeSerializationEvent::ChangeSerializationEvent;
};

/// Writes the mirror of one object and passes it to the engine's save, on the main thread.
class SaveSerializationEvent : public ISerializationEvent {
public:
    // Takes the node's number and not the object, so that the worker has no need to touch the
    // object.
    SaveSerializationEvent(uint64_t node, std::string simulationPath, std::string missionId)
        : _node(node), _simulationPath(std::move(simulationPath)), _missionId(std::move(missionId)) {}

    void Consume(SerializerMirror& mirror, MainThreadQueue* mainThreadQueue) override {
        // The text is fixed here, while the mirror is locked by the serializer's Consume; edits
        // applied later do not reach it.
        std::string text = mirror.GetText(_node);
        // Without a queue the event is being consumed directly, so the save is made on the spot.
        if (!mainThreadQueue) {
            SaveMirrorText(_simulationPath, std::move(text), _missionId);
            return;
        }
        // The lambda is mutable because it moves its own copy of the text on; it is meant to run
        // once.
        mainThreadQueue->Enqueue([path = _simulationPath, text = std::move(text), missionId = _missionId]() mutable {
            DebugHelper::Log(LogCategory::Platform, "MainThread : SaveSerializationEvent.Consume");
            SaveMirrorText(path, std::move(text), missionId);
        });
    }

private:
    uint64_t _node;
    std::string _simulationPath;
    std::string _missionId;
};

} // namespace

// Nodes are named by number, and every kind but Create expects them to exist: At throws otherwise.
// Positions out of range do not throw; an insertion then appends, and a removal does nothing.
void SerializerMirror::Apply(const MirrorEdit& edit) {
    switch (edit.Kind) {
    case EditKind::Create:
        _nodes[edit.Node] = Node{XmlElement::Create(edit.Name), {}};
        break;
    case EditKind::SetAttribute:
        At(edit.Node).Element->SetAttribute(edit.Name, edit.Text);
        break;
    case EditKind::RemoveAttribute:
        At(edit.Node).Element->RemoveAttribute(edit.Name);
        break;
    case EditKind::Attach:
        Attach(At(edit.Node), At(edit.Other));
        break;
    case EditKind::Detach:
        // A node without a parent is left alone. This is common: a value list that starts out
        // empty is detached without ever having been attached.
        if (At(edit.Node).Element->GetParent()) {
            At(edit.Node).Element->Remove();
        }
        break;
    case EditKind::InsertItem: {
        Node& owner = At(edit.Node);
        const XmlElementPtr item = At(edit.Other).Element;
        // An element stands in one place only, so an item that is still in another list is taken
        // out there first.
        if (item->GetParent()) {
            item->Remove();
        }
        // With Items {7, 8}, inserting 9 at position 1 puts its element before that of 8 and gives
        // {7, 9, 8}. Position 2 or -1 would append it.
        if (edit.Position >= 0 && edit.Position < static_cast<int>(owner.Items.size())) {
            At(owner.Items[static_cast<size_t>(edit.Position)]).Element->AddBeforeSelf(item);
            owner.Items.insert(owner.Items.begin() + edit.Position, edit.Other);
        } else {
            owner.Element->Append(item);
            owner.Items.push_back(edit.Other);
        }
        break;
    }
    case EditKind::RemoveItem: {
        Node& owner = At(edit.Node);
        if (edit.Position < 0 || edit.Position >= static_cast<int>(owner.Items.size())) {
            break;
        }
        const XmlElementPtr item = At(owner.Items[static_cast<size_t>(edit.Position)]).Element;
        if (item->GetParent()) {
            item->Remove();
        }
        // Only the entry in the list goes. The node stays in _nodes, because an object that is put
        // back later is found in the serializer's index and gets no second Create.
        owner.Items.erase(owner.Items.begin() + edit.Position);
        // The flag is off for a collection that shares its parent's element, which has to stay
        // even without items.
        if (edit.Flag) {
            RemoveIfEmpty(owner);
        }
        break;
    }
    case EditKind::ClearItems: {
        Node& owner = At(edit.Node);
        // Goes by the list and not by the element's children: a shared element also holds children
        // that come from the parent's properties.
        for (const uint64_t item : owner.Items) {
            if (const XmlElementPtr element = At(item).Element; element->GetParent()) {
                element->Remove();
            }
        }
        owner.Items.clear();
        if (edit.Flag) {
            RemoveIfEmpty(owner);
        }
        break;
    }
    case EditKind::SetValueItems: {
        XmlElement& element = *At(edit.Node).Element;
        // The items have no nodes of their own, so nothing of the old content is reused: each
        // change empties the element and writes all texts again.
        element.RemoveNodes();
        for (const std::string& text : edit.Texts) {
            element.AppendElement(edit.Name).SetText(text);
        }
        break;
    }
    }
}

// Takes no lock itself; the serializer holds _mirrorLock around the call.
std::string SerializerMirror::GetText(uint64_t node) const {
    return At(node).Element->ToString();
}

XmlElementPtr SerializerMirror::GetCopy(uint64_t node) const {
    // A clone, so that the caller can go on reading it after the lock is released while the worker
    // changes the original.
    return At(node).Element->Clone();
}

SerializerMirror::Node& SerializerMirror::At(uint64_t node) {
    // The const overload does the lookup. Casting its result back is allowed because this overload
    // is reached only through a mirror that is not const.
    return const_cast<Node&>(std::as_const(*this).At(node));
}

const SerializerMirror::Node& SerializerMirror::At(uint64_t node) const {
    const auto found = _nodes.find(node);
    if (found == _nodes.end()) {
        throw KeyNotFoundException("The mirror has no node {0}.", node);
    }
    return found->second;
}

/// A child element joins only where no sibling of the same name (and id) stands already.
void SerializerMirror::Attach(Node& parent, Node& child) {
    XmlElement& element = *child.Element;
    // Each insertion into a list asks for the list to be attached, so for most of them the element
    // is in place already.
    if (element.GetParent()) {
        return;
    }
    const std::string* id = element.FindAttribute("Id");
    for (XmlElement* sibling = parent.Element->GetFirstElement(); sibling; sibling = sibling->GetNextElement()) {
        if (sibling->GetName() == element.GetName()) {
            const std::string* siblingId = sibling->FindAttribute("Id");
            // A child without an id is kept out by any sibling of its name. One with the id "a" is
            // kept out by another "a", but joins next to "b" or next to one without an id.
            if (!id || (siblingId && *siblingId == *id)) {
                return;
            }
        }
    }
    parent.Element->Append(child.Element);
}

void SerializerMirror::RemoveIfEmpty(Node& node) {
    // Attributes do not count: a list with settings but no child elements leaves too. The next
    // insertion attaches it again, and a root has no parent to leave.
    if (!node.Element->HasElements() && node.Element->GetParent()) {
        node.Element->Remove();
    }
}

void MainThreadQueue::Enqueue(std::function<void()> action) {
    const std::lock_guard guard(_lock);
    _actions.push_back(std::move(action));
}

void MainThreadQueue::RunOne() {
    std::function<void()> action;
    {
        // The main thread does not wait here: if the worker holds the lock at this moment, the
        // action is left for a later call.
        const std::unique_lock guard(_lock, std::try_to_lock);
        if (!guard.owns_lock() || _actions.empty()) {
            return;
        }
        action = std::move(_actions.front());
        _actions.pop_front();
    }
    // Run after the lock is released, so that the worker can add actions during a long save, and
    // the action itself can do so without a deadlock.
    action();
}

void MainThreadQueue::Clear() {
    const std::lock_guard guard(_lock);
    // Saves whose text is ready but which have not been run are dropped.
    _actions.clear();
}

bool MainThreadQueue::IsEmpty() const {
    const std::lock_guard guard(_lock);
    return _actions.empty();
}

/// The main thread's side of one mirrored object: it listens to the object and turns each change into edits of
/// the node `_element`, which a compact collection shares with its parent.
class DependencyObjectSerializer::SerializerData : public Object {
    PLAIN_OBJECT(SerializerData, Object)

public:
    void Init(DependencyObjectSerializer& serializer, DependencyObject& object, SerializerData* parent,
              uint64_t element) {
        // The serializer and the parent are plain pointers: the serializer owns the nodes and
        // drops them together. The object is held weakly, as the mirror must not keep it alive.
        _serializer = &serializer;
        _object = &object;
        _parent = parent;
        _element = element;
    }

    uint64_t GetElement() const { return _element; }
    // A node shares its element exactly when its number is the parent's, so no separate mark has
    // to be kept in step.
    bool SharesElement() const { return _parent && _parent->_element == _element; }

    void Populate(const Type* expectedType, Edits& edits) {
        DependencyObject& object = *_object;
        // Written only where the value's class differs from the property's: a Circle in a Shape
        // property gets xsi:type "CircleModel". The root and list items come without an expected
        // type and get none.
        if (expectedType && expectedType != &object.RuntimeType() && !SharesElement()) {
            edits.push_back(Set("xsi:type", object.RuntimeType().GetName() + "Model"));
        }
        if (const Ptr<Tirnel::CollectionBase> collection = Cast<Tirnel::CollectionBase>(&object)) {
            _collection = collection;
            for (const Ptr<DependencyObject>& item : collection->GetBaseItems()) {
                if (item) {
                    // Registering adds the item's own Create and content first, so its node exists
                    // by the time the InsertItem below names it.
                    const SerializerData& node =
                        _serializer->RegisterDependencyProperty(*item, this, "", nullptr, edits);
                    edits.push_back(
                        {.Kind = EditKind::InsertItem, .Node = _element, .Other = node._element, .Position = -1});
                }
            }
            // Subscribed after the present items have been read, so from here on the handlers see
            // only changes.
            collection->OnItemInsert += {this, &SerializerData::OnItemInsert};
            collection->OnItemRemove += {this, &SerializerData::OnItemRemove};
            collection->OnItemsClear += {this, &SerializerData::OnItemsClear};
        }
        // A compact collection lends its owner's element only its items: its own id and settings would overwrite
        // the owner's.
        if (SharesElement()) {
            return;
        }
        for (const DependencyProperty* property : object.GetDependencyProperties()) {
            if (!IsKept(*property)) {
                continue;
            }
            const Value value = object.GetValueAnyType(*property);
            if (IsElementProperty(*property)) {
                if (const Ptr<DependencyObject> child = Cast<DependencyObject>(value)) {
                    AddChild(*property, *child, edits);
                }
            } else if (ItemAliasOf(value)) {
                AddValueCollection(*property, value, edits);
            } else {
                UpdateAttribute(*property, value, edits);
            }
            // Done for a null value as well, so that a child or list set later is noticed.
            object.AddHandler(*property, {this, &SerializerData::OnPropertyChanged});
            _kept.push_back(property);
        }
    }

    void Unsubscribe() {
        // The object and its collection can each be gone before this node, so both are looked up
        // again.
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
        for (ValueCollection& values : _valueCollections) {
            values.Unsubscribe();
        }
        _valueCollections.clear();
    }

    void ReleaseReferences() override {
        Unsubscribe();
        Super::ReleaseReferences();
    }

private:
    /// A list of plain values written as one element per item; it is rewritten whole on every change.
    class ValueCollection {
    public:
        const DependencyProperty* Property = nullptr;
        std::string ItemName;
        uint64_t Node = 0;
        Weak<Object> Source;
        Ref<Object> Listener;

        void Unsubscribe() {
            if (const Ptr<Interfaces::IObservableCollection> collection =
                    Cast<Interfaces::IObservableCollection>(Source);
                collection && Listener) {
                // The listener is the key under which the handler was added, so only this list's
                // handler goes and other subscribers of the collection stay.
                collection->Changed.RemoveAllOf(*Listener);
            }
            Listener = nullptr;
        }
    };

    MirrorEdit Set(std::string name, std::string text) const {
        return {.Kind = EditKind::SetAttribute, .Node = _element, .Name = std::move(name), .Text = std::move(text)};
    }

    bool HasValueCollection(const DependencyProperty& property) const {
        return std::ranges::any_of(_valueCollections,
                                   [&](const ValueCollection& values) { return values.Property == &property; });
    }

    void AddChild(const DependencyProperty& property, DependencyObject& value, Edits& edits) {
        // The empty name, together with the expected type, is what makes
        // RegisterDependencyProperty share this node's element.
        const std::string name = property.IsCompactCollection() ? "" : property.GetName();
        const SerializerData& child =
            _serializer->RegisterDependencyProperty(value, this, name, &property.GetValueType(), edits);
        // A compact collection has written into this very element, so there is nothing to attach
        // or to remember.
        if (child._element == _element) {
            return;
        }
        // Noted even when the child is not attached yet: an empty list may join later, and
        // RemoveChild has to find it then.
        _childByProperty.emplace_back(&property, child._element);
        // An empty sequence joins once it holds an item.
        if (!child._collection || !Cast<Tirnel::CollectionBase>(child._collection)->GetBaseItems().empty()) {
            edits.push_back({.Kind = EditKind::Attach, .Node = _element, .Other = child._element});
        }
    }

    void RemoveChild(const DependencyProperty& property, Edits& edits) {
        for (auto entry = _childByProperty.begin(); entry != _childByProperty.end(); ++entry) {
            // A property that was null or held a compact collection has no entry, and nothing is
            // detached.
            if (entry->first == &property) {
                edits.push_back({.Kind = EditKind::Detach, .Node = entry->second});
                _childByProperty.erase(entry);
                return;
            }
        }
    }

    void AddValueCollection(const DependencyProperty& property, const Value& value, Edits& edits) {
        std::optional<std::string> itemName = ItemAliasOf(value);
        // Also the way out when a list property has just been set to null: the old list has been
        // removed and no new one is begun.
        if (!itemName) {
            return;
        }
        ValueCollection& values = _valueCollections.emplace_back();
        values.Property = &property;
        values.ItemName = std::move(*itemName);
        // The list is not mirrored as a dependency object, so its number comes from the serializer
        // instead of an object's serial.
        values.Node = _serializer->NewValueNode();
        edits.push_back({.Kind = EditKind::Create, .Node = values.Node, .Name = property.GetName()});
        AppendValueItems(values, value, edits);
        // A list that cannot be observed is written once and again only when the property itself
        // is set.
        if (const Ptr<Interfaces::IObservableCollection> collection = Cast<Interfaces::IObservableCollection>(value)) {
            values.Source = &dynamic_cast<Object&>(*collection);
            values.Listener = Make<ValueCollectionListener>();
            // Tied to the listener and not to this node, so that one list can be unsubscribed
            // while the node's other lists go on.
            collection->Changed += {values.Listener.Get(), [this, &property] { OnValueCollectionChanged(property); }};
        }
    }

    void AppendValueItems(const ValueCollection& values, const Value& value, Edits& edits) const {
        std::vector<std::string> texts = ItemTextsOf(value);
        // Read before the texts are moved into the edit, after which the vector no longer tells.
        const bool isEmpty = texts.empty();
        edits.push_back(
            {.Kind = EditKind::SetValueItems, .Node = values.Node, .Name = values.ItemName, .Texts = std::move(texts)});
        // An empty list leaves the document: the edit is then a Detach of the list's node.
        // Otherwise it attaches the list to this element, which does nothing if it stands there
        // already.
        edits.push_back({.Kind = isEmpty ? EditKind::Detach : EditKind::Attach,
                         .Node = isEmpty ? values.Node : _element,
                         .Other = values.Node});
    }

    void RemoveValueCollection(const DependencyProperty& property, Edits& edits) {
        for (auto values = _valueCollections.begin(); values != _valueCollections.end(); ++values) {
            if (values->Property == &property) {
                edits.push_back({.Kind = EditKind::Detach, .Node = values->Node});
                // Has to come before the erase, since the entry holds the listener by which the
                // handler is found.
                values->Unsubscribe();
                _valueCollections.erase(values);
                return;
            }
        }
    }

    void OnValueCollectionChanged(const DependencyProperty& property) {
        const Ptr<DependencyObject> object = _object;
        if (!object) {
            return;
        }
        Edits edits;
        for (const ValueCollection& values : _valueCollections) {
            if (values.Property == &property) {
                // All items are read again and copied as text here, so the worker does not read
                // the live collection.
                AppendValueItems(values, object->GetValueAnyType(property), edits);
            }
        }
        _serializer->Commit<PropertySerializationEvent>(std::move(edits));
    }

    /// The text of the property, and whether the attribute is written at all.
    std::optional<std::string> TextOf(const DependencyProperty& property, const Value& value) const {
        DependencyObject& object = *_object;
        // An expression is looked at before the value: a bound property is written as its
        // expression, whatever value it has at the moment.
        if (object.HasMarkupExtensionForProperty(property)) {
            const std::string expression = object.GetMarkupExtension(property)->GetText();
            if (const auto specific = SpecificPatternOf(property); specific && Regex(*specific).IsMatch(expression)) {
                return std::nullopt;
            }
            const Regex global(Regex::Escape("{Binding}"));
            const Regex oneTime(OneTimeBindingHelper::GetOneTimeBindingPattern(property));
            for (const Regex* pattern : {&global, &oneTime}) {
                if (const RegexMatch match = pattern->Match(expression)) {
                    // The first group is the whole match, so fewer than two means that the pattern
                    // captures nothing and no attribute is written. With a capture, the captured
                    // part stands for the whole expression.
                    if (match.Groups.size() < 2) {
                        return std::nullopt;
                    }
                    return match[1];
                }
            }
            // An expression that fits none of the patterns is written as it stands.
            return expression;
        }
        // What loading would give anyway is left out. With a default of 1, the value 1 writes
        // nothing and 2 writes an attribute.
        if (value.IsNull() || object.IsPropertyValueInherited(property) ||
            ComparisonHelper::CompareBoxedValues(property.GetValueType(), value, property.GetDefaultValue())) {
            return std::nullopt;
        }
        return ValueText(property, value);
    }

    void UpdateAttribute(const DependencyProperty& property, const Value& value, Edits& edits) const {
        std::string name = AttributeNameOf(property);
        if (std::optional<std::string> text = TextOf(property, value)) {
            edits.push_back(Set(std::move(name), std::move(*text)));
        } else {
            // Needed when a value goes back to its default or to null: the mirror would otherwise
            // keep the old text.
            edits.push_back({.Kind = EditKind::RemoveAttribute, .Node = _element, .Name = std::move(name)});
        }
    }

    void UpdatePropertyValue(const DependencyProperty& property, const Value& newValue, Edits& edits) {
        if (IsElementProperty(property)) {
            // The old child has to leave first: Attach refuses a child without an id while a
            // sibling of the same name still stands.
            RemoveChild(property, edits);
            if (const Ptr<DependencyObject> value = Cast<DependencyObject>(newValue)) {
                AddChild(property, *value, edits);
            }
        } else if (HasValueCollection(property) || ItemAliasOf(newValue)) {
            // Reached for an old list as well as for a new one, so a property that goes from a
            // list to null loses its element here.
            RemoveValueCollection(property, edits);
            AddValueCollection(property, newValue, edits);
        } else if (!newValue.IsNull() || !_object->HasMarkupExtensionForProperty(property)) {
            // Null on a property that has an expression does not get here, so the text written for
            // the expression stays.
            UpdateAttribute(property, newValue, edits);
        }
    }

    void OnPropertyChanged(DependencyObject&, const DependencyPropertyChangedEventArgs& change) {
        Edits edits;
        UpdatePropertyValue(change.Property, change.NewValue, edits);
        // The edits of one change travel as one event and are applied under one lock, so no reader
        // sees the old child gone and the new one still absent.
        _serializer->Commit<PropertySerializationEvent>(std::move(edits));
    }

    void OnItemInsert(Tirnel::CollectionBase&, int position, Ptr<DependencyObject> item) {
        if (!item) {
            return;
        }
        Edits edits;
        // An object that is mirrored already gives its existing node and no edits; the insertion
        // then moves its element here.
        const SerializerData& node = _serializer->RegisterDependencyProperty(*item, this, "", nullptr, edits);
        edits.push_back({.Kind = EditKind::InsertItem, .Node = _element, .Other = node._element, .Position = position});
        // The list's element is outside the document while the list is empty, so an insertion asks
        // for it to be attached again.
        if (_parent && !SharesElement()) {
            edits.push_back({.Kind = EditKind::Attach, .Node = _parent->_element, .Other = _element});
        }
        _serializer->Commit<CollectionInsertSerializationEvent>(std::move(edits));
    }

    void OnItemRemove(Tirnel::CollectionBase&, int position) {
        _serializer->Commit<CollectionRemoveSerializationEvent>(
            {{.Kind = EditKind::RemoveItem, .Node = _element, .Position = position, .Flag = !SharesElement()}});
    }

    void OnItemsClear(Tirnel::CollectionBase&) {
        _serializer->Commit<CollectionClearSerializationEvent>(
            {{.Kind = EditKind::ClearItems, .Node = _element, .Flag = !SharesElement()}});
    }

    DependencyObjectSerializer* _serializer = nullptr;
    Weak<DependencyObject> _object;
    Weak<Tirnel::CollectionBase> _collection;
    SerializerData* _parent = nullptr;
    // The object's serial or, for a compact collection, the number of the parent's element.
    uint64_t _element = 0;
    std::vector<std::pair<const DependencyProperty*, uint64_t>> _childByProperty;
    std::vector<ValueCollection> _valueCollections;
    // The properties that have a handler, so that Unsubscribe removes just those that Populate
    // added.
    std::vector<const DependencyProperty*> _kept;
};

void DependencyObjectSerializer::Init(DependencyObject& root, EventSink enqueue) {
    // Set before anything is committed, because the first build at the end of this method may
    // already go through it.
    _enqueueEvent = std::move(enqueue);
    Edits edits;
    const SerializerData& node = RegisterDependencyObject(root, edits);
    _rootNode = node.GetElement();
    // Declares the prefix that Populate uses in xsi:type.
    edits.push_back({.Kind = EditKind::SetAttribute,
                     .Node = _rootNode,
                     .Name = "xmlns:xsi",
                     .Text = std::string(XmlSchemaInstanceNamespace)});
    edits.push_back({.Kind = EditKind::SetAttribute,
                     .Node = _rootNode,
                     .Name = "xmlns:xsd",
                     .Text = std::string(XmlSchemaNamespace)});
    // The whole tree goes out as one event, so no save can be taken between its edits.
    Commit<PropertySerializationEvent>(std::move(edits));
}

DependencyObjectSerializer::~DependencyObjectSerializer() = default;

DependencyObjectSerializer::SerializerData& DependencyObjectSerializer::RegisterDependencyObject(
    DependencyObject& object, Edits& edits) {
    // Without a parent and an expected type the root cannot be taken for a compact collection and
    // gets an element of its own.
    return RegisterDependencyProperty(object, nullptr, object.RuntimeType().GetXmlRootName(), nullptr, edits);
}

DependencyObjectSerializer::SerializerData& DependencyObjectSerializer::RegisterDependencyProperty(
    DependencyObject& object, SerializerData* parent, std::string rootName, const Type* expectedType, Edits& edits) {
    // An object reached a second time keeps its first node, with the name and parent it got then.
    if (const auto found = _index.find(object.GetSerial()); found != _index.end()) {
        return *found->second;
    }
    // A view model registered without a name writes its properties and items into its parent's element: this is
    // how a compact collection is written.
    const bool isCompact = rootName.empty() && parent && expectedType && Is<Interfaces::IViewModel>(object);
    // For a collection with serial 12 whose parent writes to element 5, the result is 5 when it is
    // compact and 12 otherwise.
    const uint64_t element = isCompact ? parent->GetElement() : object.GetSerial();
    if (!isCompact) {
        edits.push_back({.Kind = EditKind::Create,
                         .Node = element,
                         .Name = rootName.empty() ? object.RuntimeType().GetXmlRootName() : rootName});
    }
    const Ref<SerializerData> node = Make<SerializerData>(*this, object, parent, element);
    _nodes.push_back(node);
    // Entered before Populate descends into the children, so that objects which refer back to this
    // one find it in the index; otherwise a cycle would recurse without end.
    _index[object.GetSerial()] = node.Get();
    node->Populate(expectedType, edits);
    return *node;
}

template <class Event>
void DependencyObjectSerializer::Commit(Edits edits) {
    // A change that altered nothing in the mirror costs no event.
    if (edits.empty()) {
        return;
    }
    auto event = std::make_unique<Event>(std::move(edits));
    if (IsEventQueued()) {
        EnqueueEvent(std::move(event));
    } else {
        // Consumed on the calling thread; the null queue tells the event that nothing has to be
        // handed back to the main thread.
        Consume(*event, nullptr);
    }
}

void DependencyObjectSerializer::Consume(ISerializationEvent& event, MainThreadQueue* mainThreadQueue) {
    // Guards the mirror against GetXml and GetXmlText, which may be called while the worker
    // applies an event.
    const std::lock_guard guard(_mirrorLock);
    event.Consume(_mirror, mainThreadQueue);
}

XmlElementPtr DependencyObjectSerializer::GetXml(const DependencyObject& object) const {
    // The index is read outside the lock, which covers the mirror alone, so this belongs on the
    // thread that registers objects. Events still in the queue are not in the copy; WaitUntilIdle
    // on the strategy lets them through first.
    const uint64_t node = GetNodeOf(object);
    const std::lock_guard guard(_mirrorLock);
    return _mirror.GetCopy(node);
}

std::string DependencyObjectSerializer::GetXmlText(const DependencyObject& object) const {
    const uint64_t node = GetNodeOf(object);
    const std::lock_guard guard(_mirrorLock);
    return _mirror.GetText(node);
}

DependencyObjectSerializer::SerializerData& DependencyObjectSerializer::GetSerializerData(
    const DependencyObject& object) const {
    const auto found = _index.find(object.GetSerial());
    if (found == _index.end()) {
        // Objects are found by serial, so an equal but different object counts as not mirrored.
        throw KeyNotFoundException("The object {0} is not mirrored.", object.RuntimeType().GetName());
    }
    return *found->second;
}

uint64_t DependencyObjectSerializer::GetNodeOf(const DependencyObject& object) const {
    return GetSerializerData(object).GetElement();
}

void DependencyObjectSerializer::EnqueueEvent(std::unique_ptr<ISerializationEvent> event) {
    if (_enqueueEvent) {
        _enqueueEvent(std::move(event));
    }
}

void DependencyObjectSerializer::Destroy() {
    // All handlers go before the first node is dropped, since nodes point to their parents without
    // owning them.
    for (const Ref<SerializerData>& node : _nodes) {
        node->Unsubscribe();
    }
    _nodes.clear();
    // The index holds plain pointers into _nodes and has to be emptied along with it.
    _index.clear();
}

void DependencyObjectSerializer::ReleaseReferences() {
    Destroy();
    Super::ReleaseReferences();
}

DependencyObjectSerializationStrategy::~DependencyObjectSerializationStrategy() {
    // A std::thread that is destroyed while still joinable ends the program, so the worker is
    // joined first.
    StopWorker();
}

void DependencyObjectSerializationStrategy::Initialize(Ptr<IDependencyObject> dependencyObject) {
    DependencyObject& root = dependencyObject->AsDependencyObject();
    // An earlier worker still uses the old serializer, so it has to end before the serializer is
    // replaced. This also lets Initialize be called again for another root.
    StopWorker();
    _dependencyObject = &root;
    _isInitialized = false;
    // Set before the thread starts, or its loop would end at once.
    _isEventQueueLoopRunning = true;
    // The objects are read here, on the main thread; the worker builds the mirror from what they gave.
    _serializer = Make<DependencyObjectSerializer>(
        root, [this](std::unique_ptr<ISerializationEvent> event) { Enqueue(std::move(event)); });
    DebugHelper::PrepareForOtherThreads();
    // Started last, as the worker reads _serializer without a lock. Events from the first build
    // may be waiting by now; the worker checks the queue before it sleeps, so an earlier
    // notification is not missed.
    _worker = std::thread([this] { ConsumeEvents(); });
}

void DependencyObjectSerializationStrategy::Enqueue(std::unique_ptr<ISerializationEvent> event) {
    {
        const std::lock_guard guard(_serializationEventQueueLock);
        _queue.push_back(std::move(event));
    }
    // Sent after the lock is released, so that the worker does not wake up only to wait for it.
    _eventQueued.notify_one();
}

void DependencyObjectSerializationStrategy::ConsumeEvents() {
    // The mirror is background work: it gives way to the frames.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
    std::unique_lock lock(_serializationEventQueueLock);
    while (true) {
        _eventQueued.wait(lock, [this] { return !_isEventQueueLoopRunning || !_queue.empty(); });
        // Checked before the queue is read: once stopped, the worker takes no further event.
        if (!_isEventQueueLoopRunning) {
            break;
        }
        const std::unique_ptr<ISerializationEvent> event = std::move(_queue.front());
        _queue.pop_front();
        // Counted under the same lock as the removal, so WaitUntilIdle cannot take an empty queue
        // for the end while an event is still being applied.
        ++_eventsInProgress;
        // Released while the event is applied, so the main thread can go on queueing changes.
        lock.unlock();
        try {
            _serializer->Consume(*event, &_mainThreadQueue);
        } catch (const std::exception& failure) {
            // Logged, not rethrown: an exception leaving the worker thread would end the program.
            DebugHelper::LogError(LogCategory::Platform, "", failure);
        }
        // Set after the first event, which is normally the first build, even when consuming it
        // failed.
        _isInitialized = true;
        lock.lock();
        if (--_eventsInProgress == 0 && _queue.empty()) {
            _idle.notify_all();
        }
    }
    // Lets go of a thread in WaitUntilIdle when the loop ends with work undone.
    _idle.notify_all();
}

void DependencyObjectSerializationStrategy::Save(IEngine& engine, Ptr<IDependencyObject> dependencyObject,
                                                 const std::string& missionId) {
    const Ptr<DependencyObject> object = dependencyObject ? &dependencyObject->AsDependencyObject() : nullptr;
    if (!_serializer || !object) {
        return;
    }
    const Ptr<PathHelper> paths = engine.GetPathHelper();
    // The node and path are looked up here, on the caller's thread; an object that is not mirrored
    // throws. The call returns before anything is written: the worker makes the text, and a later
    // Update does the saving.
    Enqueue(std::make_unique<SaveSerializationEvent>(_serializer->GetNodeOf(*object),
                                                     paths ? paths->GetSimulationPath("") : "", missionId));
}

void DependencyObjectSerializationStrategy::Update(double) {
    _mainThreadQueue.RunOne();
}

void DependencyObjectSerializationStrategy::WaitUntilIdle() {
    std::unique_lock lock(_serializationEventQueueLock);
    // Covers the worker's queue only: a save whose text is ready may still wait for Update. A
    // stopped loop also ends the wait, as nothing would empty the queue any more.
    _idle.wait(lock, [this] { return !_isEventQueueLoopRunning || (_queue.empty() && _eventsInProgress == 0); });
}

std::size_t DependencyObjectSerializationStrategy::GetQueuedCount() const {
    const std::lock_guard guard(_serializationEventQueueLock);
    // The event that the worker is applying has left the queue and is not counted.
    return _queue.size();
}

void DependencyObjectSerializationStrategy::StopWorker() {
    {
        const std::lock_guard guard(_serializationEventQueueLock);
        // Changed under the lock, so the worker cannot miss it between its check and its sleep.
        // Events still queued are discarded, saves included.
        _isEventQueueLoopRunning = false;
        _queue.clear();
    }
    _eventQueued.notify_all();
    // Not joinable when no worker was started or it has been joined before, so repeated calls do
    // no harm.
    if (_worker.joinable()) {
        _worker.join();
    }
}

void DependencyObjectSerializationStrategy::Cleanup() {
    // The worker goes first: it uses the serializer and adds to the main thread's queue, so
    // clearing that queue earlier could leave a late save in it.
    StopWorker();
    _mainThreadQueue.Clear();
    if (_serializer) {
        _serializer->Destroy();
    }
}

void DependencyObjectSerializationStrategy::ReleaseReferences() {
    Cleanup();
    // Cleanup leaves the emptied serializer in place; it is let go only here, after the worker has
    // ended.
    _serializer = nullptr;
    Super::ReleaseReferences();
}

} // namespace Zemra::Zarar::Helpers::Serialization
