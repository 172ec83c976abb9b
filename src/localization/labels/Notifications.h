#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Helpers {

ENUM(ContainerNotification, ContentTypeNotExist, Empty, CantPickupContent, CantTakeContent, CantPourContentToContainer,
     CantAddIsFull, PickupContent, AddedContent, AddedContentIn, CantThrowAway, ContentNotAcceptable);

/// What containers and placeholders tell the learner.
namespace Notifications::Container {

/// The English text of each kind.
const OrderedMap<ContainerNotification, std::string>& GetConstants();
/// Translated, with its placeholders still to be filled.
std::string Get(ContainerNotification notification);

} // namespace Notifications::Container

} // namespace Zemra::Zarar::Helpers
