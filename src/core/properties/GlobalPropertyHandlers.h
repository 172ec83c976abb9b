#pragma once

#include "kit/Kit.h"

#include <string>

namespace Zemra::Zarar::Core {

/// A handler that hears every change of every object, but acts only on the objects whose class name holds a text,
/// says so here while it listens. `watcher` is the handler's target.
void AddClassWatch(const Object& watcher, std::string classNamePart);
void RemoveClassWatches(const Object& watcher);

/// Whether a handler that hears every change of every object, or every write into a model, may act on a change of
/// an object of `type`: one that has said nothing of the classes it watches, or one that watches this class. While
/// none may, an object of that class that nothing else reaches changes unheard.
bool AreChangesHeardGlobally(const Type& type);

} // namespace Zemra::Zarar::Core
