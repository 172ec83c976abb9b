#pragma once

#include <functional>

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Helpers::Extensions::JvdModelExtensions {

using ModelUpdate = std::function<void(Model::BaseModel&)>;

Ref<Model::BaseModel> CloneModelFor(const Model::BaseModel& model, Ptr<IViewModel> parent, const ModelUpdate& update);

/// A deep copy whose ids are free in the parent's scope; generated ids are dropped. `update` sees each copied
/// model before its id changes.
template <class T>
Ref<T> CloneFor(const T& model, Ptr<IViewModel> parent, const ModelUpdate& update = nullptr) {
    return CastOrThrow<T>(CloneModelFor(model, parent, update));
}

} // namespace Zemra::Zarar::Helpers::Extensions::JvdModelExtensions
