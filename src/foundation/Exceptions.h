#pragma once

#include <string>

#include "kit/Kit.h"

namespace Zemra::Zarar::Model::Enums {

ENUM(BindingExceptionType, Warning, Error);

} // namespace Zemra::Zarar::Model::Enums

namespace Zemra::Zarar::Core::Exceptions {

/// A model or view model: something that an error message names by class and id.
class IIdentified {
public:
    virtual ~IIdentified() = default;
    virtual std::string GetIdText() const = 0;
    /// A view is named by its class alone: its id is its view model's business.
    virtual bool IsNamedById() const { return true; }
};

/// The engine's general failure.
class PlatformException : public Exception {
public:
    using Exception::Exception;
};

class DependencyPropertyException : public PlatformException {
public:
    using PlatformException::PlatformException;
};

class BindingException : public PlatformException {
public:
    using PlatformException::PlatformException;

    template <class... Args>
    BindingException(Model::Enums::BindingExceptionType type, std::string_view format, const Args&... arguments)
        : PlatformException(Format(format, arguments...)), _type(type) {}

    Model::Enums::BindingExceptionType GetType() const { return _type; }

private:
    Model::Enums::BindingExceptionType _type = Model::Enums::BindingExceptionType::Warning;
};

/// A failure that concerns one model, view model or view, which the message names.
class ElementException : public PlatformException {
public:
    ElementException(const Value& subject, std::string_view message, std::exception_ptr inner = nullptr);

    template <class First, class... More>
        requires(!std::is_same_v<First, std::exception_ptr>)
    ElementException(const Value& subject, std::string_view format, const First& first, const More&... more)
        : ElementException(subject, Format(format, first, more...)) {}
};

/// A failure whose message may be shown to the learner unchanged.
class UserFriendlyException : public Exception {
public:
    using Exception::Exception;
};

} // namespace Zemra::Zarar::Core::Exceptions

namespace Zemra::Zarar::Interfaces {

ENUM(SRID, WrongActionForCtor, IndexCannotBeNegative, MustBeResetAddOrRemoveActionForCtor, ResetActionRequiresNullItem,
     ResetActionRequiresIndexMinus1);
ENUM(NotifyCollectionChangedAction, Add, Remove, Replace, Move, Reset);

/// The texts of the argument errors of collection changes. Content never sees them, so none has words.
class SR {
public:
    static std::string Get(SRID) { return {}; }
    static std::string Get(SRID, NotifyCollectionChangedAction) { return {}; }
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar {

using Core::Exceptions::BindingException;
using Core::Exceptions::DependencyPropertyException;
using Core::Exceptions::ElementException;
using Core::Exceptions::IIdentified;
using Core::Exceptions::PlatformException;
using Core::Exceptions::UserFriendlyException;

} // namespace Zemra::Zarar
