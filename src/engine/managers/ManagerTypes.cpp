/*
 * Hands the manager classes, the message dialog and its button to the type registration in one
 * call; a class added to the list needs its header included as well.
 */
#include "engine/managers/ManagerTypes.h"

#include "engine/managers/ClickCounter.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/MessageDialog.h"
#include "engine/managers/Navigation.h"
#include "engine/managers/PopupManager.h"
#include "engine/managers/PouringManager.h"

namespace Zemra::Zarar::Core {

void RegisterManagerTypes() {
    RegisterType<FocusManager, ConversationManager, PopupManager, PouringManager, Navigation, ClickCounter>();
    RegisterType<MessageDialog, MessageDialogButton>();
}

} // namespace Zemra::Zarar::Core
