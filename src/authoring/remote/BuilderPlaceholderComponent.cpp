#include "authoring/remote/BuilderPlaceholderComponent.h"
