#pragma once

#include "kit/Exception.h"
#include "kit/Global.h"
#include "kit/async/Routine.h"
#include "kit/collections/List.h"
#include "kit/collections/OrderedMap.h"
#include "kit/object/Delegate.h"
#include "kit/object/Event.h"
#include "kit/object/Object.h"
#include "kit/object/Type.h"
#include "kit/object/TypeBuilder.h"
#include "kit/object/Value.h"
#include "kit/text/Format.h"

// The kit is the vocabulary of the whole program. Where a class has a member of the same name as
// one of these words, it spells the word in full: Kit::Value, Kit::Type, Kit::Task.
using namespace Kit;
