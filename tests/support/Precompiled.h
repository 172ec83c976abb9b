#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/Precompiled.h"
#include "support/Testing.h"
