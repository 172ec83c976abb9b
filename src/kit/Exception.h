#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "kit/text/Format.h"

namespace Kit {

/// A failure with a type name, a message and, where it wraps another, an inner exception.
/// A subclass inherits the constructors with `using Base::Base;`.
class Exception : public std::exception {
public:
    Exception() = default;
    /// The message is taken as it stands.
    explicit Exception(std::string message) : _message(std::move(message)) {}
    /// Inside a catch block, `inner` is `std::current_exception()`.
    Exception(std::string message, std::exception_ptr inner) : _message(std::move(message)), _inner(std::move(inner)) {}
    template <class First, class... More>
        requires(!std::is_same_v<First, std::exception_ptr>)
    Exception(std::string_view format, const First& first, const More&... more)
        : _message(Format(format, first, more...)) {}

    const char* what() const noexcept override { return _message.c_str(); }
    const std::string& GetMessage() const { return _message; }
    const std::exception_ptr& GetInnerException() const { return _inner; }

private:
    std::string _message;
    std::exception_ptr _inner;
};

/// The exception that `error` points to, valid while `error` is held.
const std::exception& ExceptionOf(const std::exception_ptr& error);
/// The simple name of the exception's class.
std::string TypeNameOf(const std::exception& exception);
/// The exception itself, then its inner exception, and so on inwards.
std::vector<const std::exception*> ChainOf(const std::exception& exception);
/// "Type: message", followed by " ---> " and the same for each inner exception.
std::string FullTextOf(const std::exception& exception);
/// For a reader rather than a log: the innermost message first, where the cause is, then each outer one on a line of
/// its own, leaving out those that only repeat a message already given.
std::string CauseFirstTextOf(const std::exception& exception);

#define KIT_EXCEPTION(Name, Base) \
    class Name : public Base {    \
    public:                       \
        using Base::Base;         \
    }

KIT_EXCEPTION(ArgumentException, Exception);
KIT_EXCEPTION(ArgumentOutOfRangeException, ArgumentException);
KIT_EXCEPTION(DivideByZeroException, Exception);
KIT_EXCEPTION(FormatException, Exception);
KIT_EXCEPTION(InvalidCastException, Exception);
KIT_EXCEPTION(InvalidOperationException, Exception);
KIT_EXCEPTION(IOException, Exception);
KIT_EXCEPTION(FileNotFoundException, IOException);
KIT_EXCEPTION(KeyNotFoundException, Exception);
KIT_EXCEPTION(NotImplementedException, Exception);
KIT_EXCEPTION(NotSupportedException, Exception);
KIT_EXCEPTION(NullReferenceException, Exception);
KIT_EXCEPTION(OperationCanceledException, Exception);
KIT_EXCEPTION(OverflowException, Exception);
KIT_EXCEPTION(TimeoutException, Exception);

#undef KIT_EXCEPTION

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string_view parameterName)
        : ArgumentException("Value cannot be null.\nParameter name: " + std::string(parameterName)) {}
};

/// The object behind a handle, or ArgumentNullException naming the parameter.
template <Detail::Handle H>
typename H::Target& Require(const H& argument, std::string_view parameterName) {
    if (!argument) {
        throw ArgumentNullException(parameterName);
    }
    return *argument;
}

/// Throws ArgumentOutOfRangeException unless 0 <= index < count.
void CheckIndex(int64_t index, size_t count);

/// Runs an action when the scope is left, also by an exception: `Finally reset{[&] { _isBusy = false; }};`
template <class Action>
class Finally {
public:
    Finally(Action action) : _action(std::move(action)) {}
    Finally(const Finally&) = delete;
    ~Finally() { _action(); }

private:
    Action _action;
};

} // namespace Kit
