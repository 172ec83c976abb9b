#include "net/pipeline/HttpResponse.h"

#include "foundation/Exceptions.h"

namespace Zemra::Zarar::Core::DataLoading::Web {

void HttpResponseBase::EnsureSuccessful(const std::string& message) const {
    // A failure without any status, such as a host that cannot be reached, is no success either.
    if (!IsError() && !HasErrorResponse()) {
        return;
    }
    const std::exception_ptr failure =
        ErrorAsException ? ErrorAsException : std::make_exception_ptr(PlatformException(Error));
    if (message.empty()) {
        std::rethrow_exception(failure);
    }
    throw PlatformException(message, failure);
}

std::string HttpResponseBase::Describe(std::string_view valueText) const {
    return Format("{{ [Value: {0}] [Code: {1}] [Error: {2}] [Ex: {3}] }}", valueText, Code, Error,
                  ErrorAsException ? FullTextOf(ExceptionOf(ErrorAsException)) : "");
}

} // namespace Zemra::Zarar::Core::DataLoading::Web
