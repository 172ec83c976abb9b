#include "authoring/remote/DependencyChecker.h"
