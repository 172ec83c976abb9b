#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Core {

/// A map by name that a binding path can read and write. It announces no changes.
class IDictionary {
public:
    virtual ~IDictionary() = default;

    virtual const Type& GetEntryType() const = 0;
    virtual std::vector<std::string> GetEntryKeys() const = 0;

    /// Null for a missing key.
    virtual Value GetEntry(const std::string& key) const = 0;
    virtual void SetEntry(const std::string& key, const Value& value) = 0;
};

/// An `OrderedMap` by name as a counted object, for maps that travel in values: `Dictionary<double>`,
/// `Dictionary<Ref<PlotData>>`, `Dictionary<Value>`.
template <class Item>
class Dictionary : public Object, public IDictionary, public OrderedMap<std::string, Item> {
    OBJECT(Dictionary, Object)

public:
    const Type& GetEntryType() const override { return TypeOf<Item>(); }
    std::vector<std::string> GetEntryKeys() const override { return this->GetKeys(); }

    Value GetEntry(const std::string& key) const override {
        const Item* item = this->Find(key);
        return item ? Value(*item) : Value();
    }

    void SetEntry(const std::string& key, const Value& value) override { (*this)[key] = value.As<Item>(); }

    void ReleaseReferences() override { this->Clear(); }
};

template <class Item>
void Dictionary<Item>::Describe(TypeBuilder<Dictionary>& type) {
    RegisterType<Dictionary>();
    type.Member("Count", [](Dictionary& dictionary) { return dictionary.GetCount(); });
}

} // namespace Zemra::Zarar::Core
