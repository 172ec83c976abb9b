#include "authoring/commands/CreateCommands.h"
