#pragma once

#include "core/collections/ObservableCollection.h"

namespace Zemra::Zarar::Interfaces {

/// A list whose items are serialized under an element name of its own choice.
class IHaveItemSerializationAlias {
public:
    virtual ~IHaveItemSerializationAlias() = default;
    virtual std::string GetItemName() const = 0;
    virtual void SetItemName(const std::string& value) = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::ViewModels::Collections {

/// An observable list of texts with a name for its items.
class AliasedTextCollection : public ObservableCollection<std::string>, public Interfaces::IHaveItemSerializationAlias {
    PLAIN_OBJECT(AliasedTextCollection, ObservableCollection<std::string>)

public:
    std::string GetItemName() const override { return _itemName; }
    void SetItemName(const std::string& value) override { _itemName = value; }

private:
    std::string _itemName;
};

/// The ids of the conversations that have been shown.
class ConversationIdCollection : public AliasedTextCollection {
    PLAIN_OBJECT(ConversationIdCollection, AliasedTextCollection)

public:
    void Init() { SetItemName("Id"); }
};

/// The messages that have been broadcast.
class MessageCollection : public AliasedTextCollection {
    PLAIN_OBJECT(MessageCollection, AliasedTextCollection)

public:
    void Init() { SetItemName("Message"); }
};

} // namespace Zemra::Zarar::ViewModels::Collections
