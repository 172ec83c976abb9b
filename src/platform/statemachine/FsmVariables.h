#pragma once

#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"

namespace Kelvo {

/// A parameter of an action: a constant, or bound to the state machine's variable of a name, or neither ("none").
/// The action reads and writes it with `Read` and `Write`.
template <class T>
struct FsmValue {
    VALUE_TYPE(FsmValue)
    static void Describe(TypeBuilder<FsmValue>& type) {
        type.Field("Value", &FsmValue::Constant).Field("Variable", &FsmValue::Variable);
    }

    std::optional<T> Constant;
    std::string Variable;

    bool IsNone() const { return !Constant && Variable.empty(); }
};

using FsmFloat = FsmValue<float>;
using FsmInt = FsmValue<int>;
using FsmBool = FsmValue<bool>;
using FsmString = FsmValue<std::string>;
using FsmColor = FsmValue<Color>;
using FsmVector3 = FsmValue<Vector3>;
using FsmGameObject = FsmValue<Weak<GameObject>>;
/// The object that an action works on: the state machine's own while this is none.
using FsmOwnerDefault = FsmGameObject;

template <class T>
struct FsmVariable {
    VALUE_TYPE(FsmVariable)
    static void Describe(TypeBuilder<FsmVariable>& type) {
        type.Field("Name", &FsmVariable::Name).Field("Value", &FsmVariable::Content);
    }

    std::string Name;
    T Content{};
};

/// The named values of one state machine, in one list for each kind.
struct FsmVariables {
    VALUE_TYPE(FsmVariables)
    static void Describe(TypeBuilder<FsmVariables>& type);

    std::vector<FsmVariable<float>> Floats;
    std::vector<FsmVariable<int>> Ints;
    std::vector<FsmVariable<bool>> Bools;
    std::vector<FsmVariable<std::string>> Strings;
    std::vector<FsmVariable<Color>> Colors;
    std::vector<FsmVariable<Vector3>> Vectors;
    std::vector<FsmVariable<Weak<GameObject>>> Objects;

    /// A variable that was not authored comes into being at its first use.
    template <class T>
    T& Get(std::string_view name) {
        auto& list =
            std::get<std::vector<FsmVariable<T>>&>(std::tie(Floats, Ints, Bools, Strings, Colors, Vectors, Objects));
        const auto found = std::ranges::find(list, name, &FsmVariable<T>::Name);
        return found == list.end() ? list.emplace_back(FsmVariable<T>{std::string(name)}).Content : found->Content;
    }
};

} // namespace Kelvo
