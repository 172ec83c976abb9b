#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::ViewModels {

/// What an artist has marked a scene object as.
ENUM(QuintorElementType, Unknown, Element, Container, Placeholder, Surface, Screen, Decal, Scene, DecalOption);

} // namespace Zemra::Zarar::ViewModels
