#pragma once

#include "core/collections/IObservableByKey.h"
#include "core/properties/DependencyObject.h"
#include "core/scopes/IdTable.h"

#include <map>

namespace Zemra::Zarar::Core {

/// One id scope. A lookup falls back to the enclosing scopes, and a change of an id reaches every
/// subscriber whose lookup passes through the scope. It keeps no registered object alive.
class HierarchicalDictionary : public Object, public Interfaces::IObservableByKey<std::string> {
    OBJECT(HierarchicalDictionary, Object)

public:
    ~HierarchicalDictionary() override;

    Ptr<HierarchicalDictionary> GetParent() const { return _parent; }
    void SetParent(Ptr<HierarchicalDictionary> parent);

    Ptr<DependencyObject> Find(std::string_view key) const;
    Ptr<DependencyObject> FindOwn(std::string_view key) const;
    Ptr<DependencyObject> operator[](std::string_view key) const { return Find(key); }
    Value GetValue(const std::string& key) const override { return Find(key); }

    /// Null for an unknown id; an object of another class throws `InvalidCastException`.
    template <class T>
    Ptr<T> GetValue(std::string_view key) const {
        return Value(Find(key)).As<Ptr<T>>();
    }

    bool ContainsKey(std::string_view key) const { return static_cast<bool>(Find(key)); }
    bool ContainsOwnKey(std::string_view key) const { return static_cast<bool>(FindOwn(key)); }

    /// Refuses a key that this very scope holds. Where the key is the object's id, the scope shares its text.
    void Add(const std::string& key, DependencyObject& value);
    /// Adds under the text `key` unless an object of this very scope holds it, and tells whether it did.
    bool AddUnlessHeld(const Value& key, DependencyObject& value);
    void Remove(const std::string& key);

    void Subscribe(const std::string& key, const Callback& subscriber) override;
    void Unsubscribe(const std::string& key, const Callback& subscriber) override;

    /// In order of registration; outer scopes come before inner ones.
    std::vector<Ptr<DependencyObject>> GetValues() const;
    std::vector<Ptr<DependencyObject>> GetValuesInSelfAndChildren() const;
    std::vector<Ptr<DependencyObject>> GetValuesInSelfAndParents() const;

    /// Raised on the root scope only, for every scope of its tree.
    Event<const std::string&, DependencyObject&> ItemAddedToSelfOrChild;
    Event<const std::string&, DependencyObject&> ItemRemovedFromSelfOrChild;

private:
    /// By the order in which they were linked.
    using Children = std::map<std::uint64_t, Weak<HierarchicalDictionary>>;

    /// Who wants to hear of a key. Knowing the children saves asking each of them about every key.
    struct Listeners {
        Event<> Subscribers;
        Children InterestedChildren;
    };

    std::vector<HierarchicalDictionary*> GetChain();
    HierarchicalDictionary& GetRoot();
    void LinkTo(Ptr<HierarchicalDictionary> parent);
    void Unlink();
    Listeners& GetOrCreateListeners(const std::string& key);
    void PublishChange(const std::string& key);

    Ref<HierarchicalDictionary> _parent;
    Children _childDictionaries;
    IdTable _dictionary;
    OrderedMap<std::string, Listeners> _listeners;
    std::uint64_t _positionInParent = 0;
    std::uint64_t _nextChildPosition = 0;
};

} // namespace Zemra::Zarar::Core
