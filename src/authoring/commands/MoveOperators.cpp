#include "authoring/commands/MoveOperators.h"
