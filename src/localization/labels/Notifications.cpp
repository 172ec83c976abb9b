/*
 * Keeps the English message of each container notification and translates it on request. The
 * English text, placeholders included, is the translation key, so changing a word here also
 * changes the key that translations must use.
 */
#include "localization/labels/Notifications.h"

#include "foundation/text/StringExtensions.h"

namespace Zemra::Zarar::Helpers::Notifications::Container {

const OrderedMap<ContainerNotification, std::string>& GetConstants() {
    using enum ContainerNotification;
    // Built on the first call and shared by later ones, so the returned reference stays valid. The
    // caller fills the numbered placeholders after translation, which lets a translation put {1}
    // before {0}.
    static const OrderedMap<ContainerNotification, std::string> constants{
        {ContentTypeNotExist, "Content of type '{0}' does not exist"},
        {Empty, "Nothing to pickup or drop"},
        {CantPickupContent, "Cannot pick up content from this container."},
        {CantTakeContent, "Cannot add more content into this container."},
        {CantPourContentToContainer, "You cannot transfer content to that container."},
        {CantAddIsFull, "Cannot add more because this container is full."},
        {PickupContent, "You picked up {0}"},
        {AddedContent, "You added the {0}"},
        {AddedContentIn, "You added {0} in {1}"},
        {CantThrowAway, "You cannot throw this item away!"},
        {ContentNotAcceptable, "Content of type '{0}' is not acceptable in this container."},
    };
    return constants;
}

std::string Get(ContainerNotification notification) {
    return Extensions::StringExtensions::Localize(GetConstants().GetOr(notification));
}

} // namespace Zemra::Zarar::Helpers::Notifications::Container
