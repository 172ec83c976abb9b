#include "authoring/remote/BuilderElementVisibilityBinding.h"
