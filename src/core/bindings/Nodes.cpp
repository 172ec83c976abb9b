#include "core/bindings/Nodes.h"

#include "core/ViewModelTypes.h"
#include "core/bindings/Binding.h"
#include "core/collections/Dictionary.h"
#include "core/collections/IObservableByKey.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Nodes {

using Interfaces::IObservableByKey;

namespace {

class DependencyPropertyNode : public Node {
    PLAIN_OBJECT(DependencyPropertyNode, Node)

public:
    void Init(DependencyObject& object, const DependencyProperty& property, Binding& subscriber) {
        Super::Init(object, subscriber);
        _object = object;
        _property = &property;
    }

    const std::string& GetPathFragment() const override { return _property->GetName(); }
    const Type& GetType() const override { return _property->GetValueType(); }
    Value GetValue() const override { return _object ? _object->GetValueAnyType(*_property) : Value(); }
    void SetValue(const Value& value) override { _object->SetValueAnyType(*_property, value); }
    PropertyReference GetProperty() const override { return {_object.Get(), _property}; }

    void Subscribe() override { _object->AddHandler(*_property, GetPropertyHandler()); }

    void Unsubscribe() override {
        if (_object) {
            _object->RemoveHandler(*_property, GetPropertyHandler());
        }
    }

private:
    Weak<DependencyObject> _object;
    const DependencyProperty* _property = nullptr;
};

class ReflectionPropertyNode : public Node {
    PLAIN_OBJECT(ReflectionPropertyNode, Node)

public:
    void Init(const Value& target, const Member& member, Binding& subscriber) {
        Super::Init(target, subscriber);
        _member = &member;
    }

    const std::string& GetPathFragment() const override { return _member->Name; }
    const Type& GetType() const override { return *_member->ValueType; }

    Value GetValue() const override {
        const Value target = GetTarget();
        return target.IsNull() ? target : _member->Get(target);
    }

    void SetValue(const Value& value) override {
        Value target = GetTarget();
        _member->SetIn(target, value);
    }

private:
    const Member* _member = nullptr;
};

/// The one plain property of a text.
class TextLengthNode : public Node {
    PLAIN_OBJECT(TextLengthNode, Node)

public:
    const std::string& GetPathFragment() const override {
        static const std::string name = "Length";
        return name;
    }
    const Type& GetType() const override { return TypeOf<int>(); }
    Value GetValue() const override { return Text::Utf16Length(GetTarget().GetText()); }
    void SetValue(const Value& /*value*/) override { throw InvalidOperationException("String.Length is read-only."); }
};

/// A position, or an id, which is its path fragment itself.
template <class Key>
class KeyNode : public Node {
    PLAIN_OBJECT(KeyNode, Node)

public:
    void Init(IObservableByKey<Key>& observable, const Key& key, Binding& subscriber) {
        Super::Init(observable, subscriber);
        _observable = observable;
        _key = ToText(key);
        if constexpr (std::is_same_v<Key, int>) {
            _position = key;
        }
    }

    const std::string& GetPathFragment() const override { return _key; }

    const Type& GetType() const override {
        const Ptr<const Type> base = Type::Find(ViewModelTypes::Base);
        return base ? *base : TypeOf<DependencyObject>();
    }

    Value GetValue() const override {
        if constexpr (std::is_same_v<Key, int>) {
            if (_position < 0) {
                return {};
            }
        }
        return _observable ? _observable->GetValue(GetKey()) : Value();
    }

    void SetValue(const Value& /*value*/) override {
        throw NotSupportedException("Trying to modify a value in IObservableByKey through Binding.");
    }

    void Subscribe() override { _observable->Subscribe(GetKey(), {this, &Self::OnChanged}); }

    void Unsubscribe() override {
        try {
            if (_observable) {
                _observable->Unsubscribe(GetKey(), {this, &Self::OnChanged});
            }
        } catch (const PlatformException&) {
            // A destroyed dictionary has forgotten its subscribers, which is all that was wanted.
        }
    }

private:
    const Key& GetKey() const {
        if constexpr (std::is_same_v<Key, int>) {
            return _position;
        } else {
            return _key;
        }
    }

    Weak<IObservableByKey<Key>> _observable;
    /// The key as the path gives it, which is the whole key of a step by id.
    std::string _key;
    /// The key of a step by position.
    int _position = 0;
};

class DictionaryNode : public Node {
    PLAIN_OBJECT(DictionaryNode, Node)

public:
    void Init(const Value& target, const std::string& key, Binding& subscriber) {
        Super::Init(target, subscriber);
        _key = key;
    }

    const std::string& GetPathFragment() const override { return _key; }
    const Type& GetType() const override { return GetDictionary() ? GetDictionary()->GetEntryType() : TypeOf<Value>(); }
    Value GetValue() const override { return GetDictionary() ? GetDictionary()->GetEntry(GetPathFragment()) : Value(); }
    void SetValue(const Value& value) override { GetDictionary()->SetEntry(GetPathFragment(), value); }

private:
    Ptr<IDictionary> GetDictionary() const { return Cast<IDictionary>(GetTarget()); }

    std::string _key;
};

Ref<Node> CreateDependencyPropertyNode(DependencyObject& object, const DependencyProperty& property,
                                       Binding& subscriber, bool allowInternal) {
    if (property.IsInternal() && !allowInternal) {
        throw BindingException(Model::Enums::BindingExceptionType::Error, "Can't bind to to internal property ({0}).",
                               property.GetName());
    }
    return Make<DependencyPropertyNode>(object, property, subscriber);
}

} // namespace

void Node::Init(const Value& target, Binding& subscriber) {
    _target = target;
    _subscriber = subscriber;
}

DependencyObject::Handler Node::GetPropertyHandler() const {
    Binding* const binding = _subscriber.Get();
    return binding ? DependencyObject::Handler(binding, &Binding::OnPropertyChanged) : DependencyObject::Handler();
}

void Node::OnChanged() {
    if (_subscriber) {
        _subscriber->OnNodeChanged(*this);
    }
}

Ref<Node> NodeFactory::Create(const Value& source, const std::string& pathFragment, Binding& subscriber,
                              bool allowInternalDependencyProperty) {
    if (source.IsNull()) {
        return nullptr;
    }
    if (const Ptr<DependencyObject> object = Cast<DependencyObject>(source)) {
        if (const DependencyProperty* property = object->FindProperty(pathFragment)) {
            return CreateDependencyPropertyNode(*object, *property, subscriber, allowInternalDependencyProperty);
        }
    }
    if (const Ptr<const Member> member = source.GetType()->FindMember(pathFragment); member && !member->IsMethod()) {
        return Make<ReflectionPropertyNode>(source, *member, subscriber);
    }
    if (source.IsText() && pathFragment == "Length") {
        return Make<TextLengthNode>(source, subscriber);
    }
    if (const auto byPosition = Cast<IObservableByKey<int>>(source)) {
        if (const std::optional<int> position = Number::TryParseInt(pathFragment)) {
            return Make<KeyNode<int>>(*byPosition, *position, subscriber);
        }
    }
    if (const auto byName = Cast<IObservableByKey<std::string>>(source)) {
        return Make<KeyNode<std::string>>(*byName, pathFragment, subscriber);
    }
    if (Is<IDictionary>(source)) {
        return Make<DictionaryNode>(source, pathFragment, subscriber);
    }
    return nullptr;
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Nodes
