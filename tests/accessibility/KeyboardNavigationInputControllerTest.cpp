#include "accessibility/KeyboardNavigationInputController.h"

#include "support/EngineFixture.h"

TEST(Placeholder, Builds) {}
