#pragma once

#include "core/properties/DependencyObject.h"

namespace Zemra::Zarar::Core {

/// Holds back the changes of several objects until all of them are made:
/// `DependencyPropertyTransaction transaction{from, to};`. They are published by `Dispose` or at the end of the scope.
class DependencyPropertyTransaction {
public:
    /// Absent objects are passed over.
    DependencyPropertyTransaction(std::initializer_list<Ptr<Interfaces::IDependencyObject>> objects);
    DependencyPropertyTransaction(const DependencyPropertyTransaction&) = delete;

    /// The failure of a handler is passed on; it is logged when another one is already under way.
    ~DependencyPropertyTransaction() noexcept(false);

    /// Resumes the objects in order, all of them even when a handler fails. Later calls do nothing.
    void Dispose();

private:
    std::vector<Ref<DependencyObject>> _objects;
    int _exceptionsAtStart = std::uncaught_exceptions();
};

} // namespace Zemra::Zarar::Core
