#pragma once

#include "kit/Kit.h"

/// Wrappers that observe how a routine ends. Its waits reach the scheduler unchanged; its failure does not.
namespace Zemra::Zarar::Helpers::Extensions::EnumeratorExtensions {

using FailureHandler = std::function<void(std::exception_ptr error)>;

/// A routine that was stopped, or has lost its owner, calls neither handler, so they may use that owner.
Routine OnComplete(Routine routine, std::function<void()> onSuccess, FailureHandler onException);
Routine BreakOnException(Routine routine, FailureHandler onException);

} // namespace Zemra::Zarar::Helpers::Extensions::EnumeratorExtensions
