#pragma once

// All of `KelvoExtensions`, the helpers over the scene graph.
#include "foundation/scene/AudioExtensions.h"
#include "foundation/scene/BoundsExtensions.h"
#include "foundation/scene/ComponentExtensions.h"
#include "foundation/scene/HierarchyExtensions.h"
#include "foundation/scene/RenderingExtensions.h"
#include "foundation/scene/SearchExtensions.h"
#include "foundation/scene/ValueExtensions.h"
