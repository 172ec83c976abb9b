#include "authoring/remote/ConversationButtonClickListener.h"
