#pragma once

#include "kit/Exception.h"

namespace Kit {

/// Several failures as one. The first is also the inner exception.
class AggregateException : public Exception {
public:
    AggregateException(std::string message, std::vector<std::exception_ptr> failures)
        : Exception(std::move(message), failures.empty() ? std::exception_ptr() : failures.front()),
          _failures(std::move(failures)) {}

    const std::vector<std::exception_ptr>& GetInnerExceptions() const { return _failures; }

private:
    std::vector<std::exception_ptr> _failures;
};

} // namespace Kit
