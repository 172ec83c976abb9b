#pragma once

// All of `KelvoExtensions`, the helpers over the scene graph.
#include "foundation/scene/ComponentExtensions.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "foundation/scene/ValueExtensions.h"
