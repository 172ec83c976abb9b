#pragma once

#include <any>
#include <functional>
#include <span>
#include <variant>

#include "kit/Kit.h"
#include "kit/async/Cancellation.h"
#include "kit/async/Task.h"

namespace Zemra::Zarar::Builder::Interfaces {

/// Marks a class that the authoring tool calls by name: the remote name followed by "CommunicationService".
class ICommunicationService {
public:
    virtual ~ICommunicationService() = default;
};

} // namespace Zemra::Zarar::Builder::Interfaces

namespace Zemra::Zarar::Builder::Managers {

/// An action of the authoring tool, handed to a remote method in place of an argument. Each call asks the tool
/// to run it with the values given.
class CallbackAction {
public:
    CallbackAction() = default;
    explicit CallbackAction(std::function<void(std::vector<Value>)> send) : _send(std::move(send)) {}

    void operator()(std::vector<Value> arguments) const {
        if (_send) {
            _send(std::move(arguments));
        }
    }

private:
    std::function<void(std::vector<Value>)> _send;
};

} // namespace Zemra::Zarar::Builder::Managers

namespace Zemra::Zarar::Builder::Managers::Communication {

/// An argument that a remote method takes as the JSON text the tool sent, unconverted.
struct RawJson {
    std::string Text;
};

/// What the communication manager fills a parameter with.
enum class RemoteParameterKind : uint8_t {
    /// Read from the JSON argument by the link's value encoding, into `ValueType`.
    Value,
    /// Made for the call; takes no JSON argument.
    CancellationToken,
    /// The JSON argument is the id of the tool's action.
    CallbackAction,
    RawJson,
};

struct RemoteParameter {
    std::string Name;
    RemoteParameterKind Kind = RemoteParameterKind::Value;
    const Type* ValueType = nullptr;
};

using RemoteArgument = std::variant<Value, CancellationToken, CallbackAction, RawJson>;

class DependencyResolver;

/// One method that the tool may call. Its leading type parameters, if any, are `const Type&`: the tool
/// sends their full names first.
struct RemoteMethod {
    std::string Name;
    int TypeParameterCount = 0;
    std::vector<RemoteParameter> Parameters;
    /// Runs the method on an instance of its service with one converted argument per parameter.
    std::function<Task<Value>(Object& service, std::span<const Type* const> typeArguments,
                              std::vector<RemoteArgument>& arguments)>
        Invoke;
};

/// One remote service: a class, how to make it from the registry, and its methods.
struct RemoteService {
    /// "UndoRedoCommunicationService"; a generic class adds its arity mark, as in "XCommunicationService`1".
    std::string Name;
    std::string FullName;
    int TypeParameterCount = 0;
    std::function<Ref<Object>(DependencyResolver& resolver, std::span<const Type* const> typeArguments)> Create;
    std::vector<RemoteMethod> Methods;
};

namespace Detail {

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

template <class T>
Task<Value> AwaitAsValue(Task<T> task) {
    if constexpr (std::is_void_v<T>) {
        co_await task;
        co_return Value();
    } else {
        co_return Value(co_await task);
    }
}

template <class R>
Task<Value> ResultAsTask(std::function<R()> call) {
    if constexpr (IsTask<R>::value) {
        return AwaitAsValue(call());
    } else {
        TaskSource<Value> source;
        if constexpr (std::is_void_v<R>) {
            call();
            source.SetResult(Value());
        } else {
            source.SetResult(Value(call()));
        }
        return source.GetTask();
    }
}

template <class P>
RemoteParameter ParameterOf(std::string name) {
    using Plain = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<Plain, CancellationToken>) {
        return {std::move(name), RemoteParameterKind::CancellationToken, nullptr};
    } else if constexpr (std::is_same_v<Plain, CallbackAction>) {
        return {std::move(name), RemoteParameterKind::CallbackAction, nullptr};
    } else if constexpr (std::is_same_v<Plain, RawJson>) {
        return {std::move(name), RemoteParameterKind::RawJson, nullptr};
    } else {
        return {std::move(name), RemoteParameterKind::Value, &TypeOf<Plain>()};
    }
}

template <class P>
decltype(auto) ArgumentOf(RemoteArgument& argument) {
    using Plain = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<Plain, CancellationToken> || std::is_same_v<Plain, CallbackAction> ||
                  std::is_same_v<Plain, RawJson>) {
        return std::get<Plain>(argument);
    } else {
        return Kit::Detail::ArgumentFrom<P>(std::get<Value>(argument));
    }
}

template <class... Args>
inline constexpr int LeadingTypeCount = 0;
template <class First, class... More>
inline constexpr int LeadingTypeCount<First, More...> =
    std::is_same_v<First, const Type&> ? 1 + LeadingTypeCount<More...> : 0;

template <class T>
struct Needed {
    using Interface = T;
    static constexpr bool IsOptional = false;
};

} // namespace Detail

/// A constructor parameter that may be missing from the registry; the service then receives null.
template <class T>
struct Optional {};

namespace Detail {
template <class T>
struct Needed<Optional<T>> {
    using Interface = T;
    static constexpr bool IsOptional = true;
};
} // namespace Detail

/// The dependency registry: the instance that each constructor parameter type receives.
class DependencyResolver {
public:
    /// Replaces an earlier entry; a null instance is registered as such.
    void Register(const Type& type, Ptr<Object> instance);
    template <class T>
    void Register(Ptr<T> instance) {
        Register(TypeOf<T>(), instance ? &dynamic_cast<Object&>(*instance) : nullptr);
    }

    /// Throws "Can't find resolver for '{0}'" when nothing is registered for the type.
    Ptr<Object> Get(const Type& type) const;
    Ptr<Object> GetOrDefault(const Type& type, Ptr<Object> defaultValue) const;

    template <class T>
    Ptr<T> Get() const {
        return Cast<T>(Get(TypeOf<T>()));
    }

    void Clear() { _instances.Clear(); }

private:
    OrderedMap<const Type*, Weak<Object>> _instances;
};

/// The table of remote services: the program's own set of classes that the tool may call. Each folder that
/// offers services adds them in its registration function; tests may build a table of their own.
class RemoteServiceTable {
public:
    template <class S>
    class Entry {
    public:
        explicit Entry(RemoteService& service) : _service(&service) {}

        /// A remote method. Leading `const Type&` parameters are its type arguments; a `CancellationToken`,
        /// a `CallbackAction` and a `RawJson` are filled as their names say; every other parameter is read
        /// from JSON into its declared type. The result may be nothing, a value, or a task of either.
        template <class R, class C, class... Args>
        Entry& Method(std::string name, R (C::*method)(Args...), std::vector<std::string> parameterNames = {}) {
            AddMethod<R, Args...>(std::move(name), std::move(parameterNames),
                                  [method](Object& service, Args... arguments) -> R {
                                      return (static_cast<S&>(service).*method)(std::forward<Args>(arguments)...);
                                  });
            return *this;
        }
        template <class R, class C, class... Args>
        Entry& Method(std::string name, R (C::*method)(Args...) const, std::vector<std::string> parameterNames = {}) {
            AddMethod<R, Args...>(std::move(name), std::move(parameterNames),
                                  [method](Object& service, Args... arguments) -> R {
                                      return (static_cast<const S&>(service).*method)(std::forward<Args>(arguments)...);
                                  });
            return *this;
        }

    private:
        template <class R, class... Args, class F>
        void AddMethod(std::string name, std::vector<std::string> names, F call) {
            RemoteMethod method;
            method.Name = std::move(name);
            constexpr int typeCount = Detail::LeadingTypeCount<Args...>;
            method.TypeParameterCount = typeCount;
            names.resize(sizeof...(Args));
            std::vector<RemoteParameter> all;
            size_t index = 0;
            ((all.push_back(Detail::ParameterOf<Args>(names[index].empty() ? Format("arg{0}", index) : names[index])),
              ++index),
             ...);
            method.Parameters.assign(all.begin() + typeCount, all.end());
            method.Invoke = [call](Object& service, std::span<const Type* const> typeArguments,
                                   std::vector<RemoteArgument>& arguments) -> Task<Value> {
                return Invoke<R, Args...>(call, service, typeArguments, arguments, std::index_sequence_for<Args...>());
            };
            _service->Methods.push_back(std::move(method));
        }

        template <class R, class... Args, class F, size_t... I>
        static Task<Value> Invoke(const F& call, Object& service, std::span<const Type* const> typeArguments,
                                  std::vector<RemoteArgument>& arguments, std::index_sequence<I...>) {
            constexpr int typeCount = Detail::LeadingTypeCount<Args...>;
            auto argumentAt = [&]<size_t N>(std::integral_constant<size_t, N>) -> decltype(auto) {
                using P = std::tuple_element_t<N, std::tuple<Args...>>;
                if constexpr (static_cast<int>(N) < typeCount) {
                    return static_cast<const Type&>(*typeArguments[N]);
                } else {
                    return Detail::ArgumentOf<P>(arguments[N - typeCount]);
                }
            };
            return Detail::ResultAsTask<R>(std::function<R()>(
                [&]() -> R { return call(service, argumentAt(std::integral_constant<size_t, I>())...); }));
        }

        RemoteService* _service;
    };

    /// A service made by `Make<S>` with one registry entry per constructor parameter, in order: `Ptr<T>` for
    /// each T in `Needs` (`Optional<T>` when it may be missing).
    template <class S, class... Needs>
    Entry<S> Add(std::string className) {
        RemoteService& service = AddService(className + "CommunicationService", TypeOf<S>().GetFullName(), 0);
        service.Create = [](DependencyResolver& resolver, std::span<const Type* const>) -> Ref<Object> {
            return Make<S>(Resolve<Needs>(resolver)...);
        };
        return Entry<S>(service);
    }

    /// A generic service class: it is made with its type arguments before the registry entries.
    template <class S, int TypeParameterCount, class... Needs>
    Entry<S> AddGeneric(std::string className) {
        RemoteService& service = AddService(Format("{0}CommunicationService`{1}", className, TypeParameterCount),
                                            TypeOf<S>().GetFullName(), TypeParameterCount);
        service.Create = [](DependencyResolver& resolver, std::span<const Type* const> typeArguments) -> Ref<Object> {
            return Make<S>(typeArguments, Resolve<Needs>(resolver)...);
        };
        return Entry<S>(service);
    }

    std::span<const std::unique_ptr<RemoteService>> GetServices() const { return _services; }

    /// The table of the whole program, filled by `RegisterAuthoringTypes`.
    static RemoteServiceTable& Default();

private:
    template <class Need>
    static auto Resolve(DependencyResolver& resolver) {
        using Interface = typename Detail::Needed<Need>::Interface;
        if constexpr (Detail::Needed<Need>::IsOptional) {
            return Cast<Interface>(resolver.GetOrDefault(TypeOf<Interface>(), nullptr));
        } else {
            return Cast<Interface>(resolver.Get(TypeOf<Interface>()));
        }
    }

    RemoteService& AddService(std::string name, std::string fullName, int typeParameterCount);

    std::vector<std::unique_ptr<RemoteService>> _services;
};

} // namespace Zemra::Zarar::Builder::Managers::Communication
