#pragma once

#include <deque>

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Helpers {

/// An object that is being warmed up, with the children that the loader camera has yet to see.
struct LoaderInfo {
    Weak<Kelvo::GameObject> LoaderGO;
    std::deque<Weak<Kelvo::GameObject>> ChildQ;
};

} // namespace Zemra::Zarar::Helpers
