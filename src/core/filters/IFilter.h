#pragma once

#include "core/collections/IObservableCollection.h"
#include "core/debugging/DebugNode.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters {

using Interfaces::IObservableCollection;

/// Turns an observable input collection into an output collection, and keeps that in step for as long
/// as the filter lives. A filter has state: every use needs its own.
class IFilter : public ExpressionDebugging::IDebuggableObject {
public:
    virtual Ptr<IObservableCollection> GetOutputCollection() const = 0;

    /// Binds the filter to its input, once, and computes the output.
    virtual void Invoke(Ptr<IObservableCollection> inputCollection, const Value& parameter) = 0;

    /// Computes the output again with another parameter.
    virtual void Invoke(const Value& parameter) = 0;
};

} // namespace Zemra::Zarar::Core::MarkupExtensions::Bindings::Filters
