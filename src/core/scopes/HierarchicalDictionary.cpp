/*
 * Links id scopes into a tree in which lookups climb towards the root and news of a change
 * descends towards the subscribers. A scope that listens for a key is entered under that key in
 * its parent, and so on up to the root, so a change goes down only the branches where someone
 * waits. Linking, unlinking and subscribing all have to keep that chain whole. Adding or removing
 * an object changes the table first, then tells the subscribers of the id, and last raises the
 * event of the root.
 */
#include "core/scopes/HierarchicalDictionary.h"

#include "foundation/logging/DebugHelper.h"

#include <algorithm>

namespace Zemra::Zarar::Core {

namespace {

using Chain = std::vector<HierarchicalDictionary*>;
using Objects = std::vector<Ptr<DependencyObject>>;

void Append(Objects& objects, const Objects& more) {
    objects.insert(objects.end(), more.begin(), more.end());
}

// Keeps the order of what is left. For a move from A to B, both directly under R, the chains are
// A, R and B, R: the two calls in SetParent give A and B, and R drops out.
Chain Without(Chain chain, const Chain& other) {
    std::erase_if(chain, [&](const HierarchicalDictionary* scope) { return std::ranges::count(other, scope) > 0; });
    return chain;
}

} // namespace

void HierarchicalDictionary::Describe(TypeBuilder<HierarchicalDictionary>& type) {
    type.Member("Parent", &HierarchicalDictionary::GetParent)
        .Member("Values", &HierarchicalDictionary::GetValues)
        .Member("ValuesInSelfAndChildren", &HierarchicalDictionary::GetValuesInSelfAndChildren)
        .Member("ValuesInSelfAndParents", &HierarchicalDictionary::GetValuesInSelfAndParents);
}

HierarchicalDictionary::~HierarchicalDictionary() {
    Unlink();
}

void HierarchicalDictionary::SetParent(Ptr<HierarchicalDictionary> parent) {
    // Both chains are taken before Unlink clears the parent, after which the old one could no
    // longer be walked.
    const Chain oldChain = _parent ? _parent->GetChain() : Chain();
    const Chain newChain = parent ? parent->GetChain() : Chain();
    // The chain starts with the new parent itself, so this refuses the scope as its own parent as
    // well as any scope below it. A ring would make GetChain and Find run without end. The check
    // comes before Unlink, so a refused move leaves the scope where it was.
    if (std::ranges::count(newChain, this) > 0) {
        throw PlatformException("An id scope cannot lie within itself.");
    }
    Unlink();
    LinkTo(parent);
    if (_listeners.IsEmpty()) {
        return;
    }
    // A key held in several of the scopes is told once. The keys are gathered in full before the
    // first subscriber runs, so subscribers may change the scopes meanwhile.
    OrderedSet<std::string> keys;
    for (const Chain& scopes : {Without(oldChain, newChain), Without(newChain, oldChain)}) {
        for (const HierarchicalDictionary* scope : scopes) {
            scope->_dictionary.ForEach([&](const IdTable::Entry& entry) { keys.Add(*entry.Key); });
        }
    }
    for (const std::string& key : keys) {
        // A key this scope holds itself hides the outer ones, so its lookup gives the same object
        // before and after the move.
        if (!ContainsOwnKey(key)) {
            PublishChange(key);
        }
    }
}

Chain HierarchicalDictionary::GetChain() {
    Chain chain;
    for (HierarchicalDictionary* scope = this; scope; scope = scope->_parent.Get()) {
        chain.push_back(scope);
    }
    return chain;
}

HierarchicalDictionary& HierarchicalDictionary::GetRoot() {
    HierarchicalDictionary* scope = this;
    while (scope->_parent) {
        scope = scope->_parent.Get();
    }
    return *scope;
}

void HierarchicalDictionary::LinkTo(Ptr<HierarchicalDictionary> parent) {
    _parent = parent;
    if (!parent) {
        return;
    }
    // A position is not given out twice by the same parent, so the map keeps the order of linking,
    // and one number finds the child in both maps of the parent.
    _positionInParent = parent->_nextChildPosition++;
    parent->_childDictionaries[_positionInParent] = this;
    // Subscriptions made before the link are now made known to the parent, which passes them on to
    // its own parents.
    for (const auto& [key, listeners] : _listeners) {
        parent->GetOrCreateListeners(key).InterestedChildren[_positionInParent] = this;
    }
}

void HierarchicalDictionary::Unlink() {
    if (!_parent) {
        return;
    }
    _parent->_childDictionaries.erase(_positionInParent);
    for (const auto& [key, listeners] : _listeners) {
        // The parent has an entry for each key this scope listens for, since LinkTo and
        // GetOrCreateListeners make both together and neither Unlink nor Unsubscribe drops one.
        _parent->_listeners.At(key).InterestedChildren.erase(_positionInParent);
    }
    _parent = nullptr;
}

Ptr<DependencyObject> HierarchicalDictionary::FindOwn(std::string_view key) const {
    const IdTable::Entry* entry = _dictionary.Find(key);
    return entry ? entry->Item.Get() : nullptr;
}

// An entry whose object has gone counts as missing, so the search goes on outwards past it.
Ptr<DependencyObject> HierarchicalDictionary::Find(std::string_view key) const {
    const Ptr<DependencyObject> own = FindOwn(key);
    return own || !_parent ? own : _parent->Find(key);
}

void HierarchicalDictionary::Add(const std::string& key, DependencyObject& value) {
    // A generated id is too long for a text's own room: its copy would take a block for each object of the scope.
    const Value id = value.GetValueAnyType(DependencyObject::IdProperty);
    if (!AddUnlessHeld(id.IsText() && id.GetText() == key ? id : Value(key), value)) {
        throw ArgumentException("An item with the same key has already been added. Key: {0}", key);
    }
}

bool HierarchicalDictionary::AddUnlessHeld(const Value& key, DependencyObject& value) {
    // The table gives the entry that is in the way, or null once the new one is in.
    if (_dictionary.AddUnlessHeld(key, value)) {
        return false;
    }
    const std::string& text = key.GetText();
    // The object is already in the table, so a subscriber that looks the id up finds it.
    PublishChange(text);
    GetRoot().ItemAddedToSelfOrChild(text, value);
    return true;
}

void HierarchicalDictionary::Remove(const std::string& key) {
    // Read before the entry goes, because the event of the root hands the object on.
    const Ptr<DependencyObject> value = FindOwn(key);
    if (!_dictionary.Remove(key)) {
        return;
    }
    PublishChange(key);
    // Subscribers hear of the removal even when the object had gone already, but the root has no
    // object to name then and raises nothing.
    if (value) {
        GetRoot().ItemRemovedFromSelfOrChild(key, *value);
    }
}

HierarchicalDictionary::Listeners& HierarchicalDictionary::GetOrCreateListeners(const std::string& key) {
    if (Listeners* listeners = _listeners.Find(key)) {
        return *listeners;
    }
    Listeners& listeners = _listeners[key];
    // The climb ends at the first ancestor that already listens for the key, since that one is
    // known further up.
    if (_parent) {
        _parent->GetOrCreateListeners(key).InterestedChildren[_positionInParent] = this;
    }
    return listeners;
}

void HierarchicalDictionary::Subscribe(const std::string& key, const Callback& subscriber) {
    GetOrCreateListeners(key).Subscribers += subscriber;
}

void HierarchicalDictionary::Unsubscribe(const std::string& key, const Callback& subscriber) {
    Listeners* listeners = _listeners.Find(key);
    if (!listeners || !(listeners->Subscribers -= subscriber)) {
        throw PlatformException("Trying to remove subscriber that doesn't exist.");
    }
}

void HierarchicalDictionary::PublishChange(const std::string& key) {
    const Listeners* listeners = _listeners.Find(key);
    if (!listeners) {
        return;
    }
    if (DependencyObject::GetToldRefusals() != DependencyObject::ToldRefusals::None) {
        // The fault is the subscriber's, such as a binding whose element refuses what the new object brings it: the
        // object itself is registered whole, and those after it hear of it too.
        listeners->Subscribers.RaiseToEach([&](const std::exception_ptr& failure) {
            DebugHelper::LogError(LogCategory::ContentOrArt,
                                  Format("What waits for the id '{0}' refused its change.", key), failure);
        });
    } else {
        listeners->Subscribers();
    }
    // Walks a copy, since a subscriber may link or unlink scopes while it is told.
    for (const auto& [position, child] : Children(listeners->InterestedChildren)) {
        // A child with its own object for the key hides this one from its whole branch.
        if (child && !child->ContainsOwnKey(key)) {
            child->PublishChange(key);
        }
    }
}

Objects HierarchicalDictionary::GetValues() const {
    Objects values;
    _dictionary.ForEach([&](const IdTable::Entry& entry) {
        if (entry.Item) {
            values.emplace_back(entry.Item);
        }
    });
    return values;
}

Objects HierarchicalDictionary::GetValuesInSelfAndChildren() const {
    Objects values = GetValues();
    for (const auto& [position, child] : _childDictionaries) {
        Append(values, child->GetValuesInSelfAndChildren());
    }
    return values;
}

// The recursion reaches the root before anything is appended, which puts the outermost scope
// first.
Objects HierarchicalDictionary::GetValuesInSelfAndParents() const {
    Objects values = _parent ? _parent->GetValuesInSelfAndParents() : Objects();
    Append(values, GetValues());
    return values;
}

} // namespace Zemra::Zarar::Core
