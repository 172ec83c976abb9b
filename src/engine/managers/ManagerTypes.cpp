#include "engine/managers/ManagerTypes.h"

#include "engine/managers/ClickCounter.h"
#include "engine/managers/ConversationManager.h"
#include "engine/managers/FocusManager.h"
#include "engine/managers/MessageDialog.h"
#include "engine/managers/Navigation.h"
#include "engine/managers/PopupManager.h"

namespace Zemra::Zarar::Core {

void RegisterManagerTypes() {
    RegisterType<FocusManager, ConversationManager, PopupManager, Navigation, ClickCounter>();
    RegisterType<MessageDialog, MessageDialogButton>();
}

} // namespace Zemra::Zarar::Core
