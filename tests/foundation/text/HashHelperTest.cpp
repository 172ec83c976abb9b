/*
 * Pins text hashes, their alphanumeric form and combined integer hashes to fixed values, so a
 * change in the arithmetic shows up here.
 */
#include "foundation/text/HashHelper.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>

namespace Zemra::Zarar::Helpers::HashHelper {
namespace {

TEST(HashHelper, GivesTheHashesThatDocumentsStore) {
    EXPECT_EQ(fmt::to_string(FNV1a::Compute128("abc")), "87037898349696981206924696452923");
    EXPECT_EQ(IntToAlnum(FNV1a::Compute128("abc")), "eoS3VjmIXS0");
    EXPECT_EQ(IntToAlnum(FNV1a::Compute128("")), "LBx35DwUCsdh");
    EXPECT_EQ(IntToAlnum(FNV1a::Compute128("Engine/Größe[3]")), "qzYC3qcCK");
    EXPECT_EQ(IntToAlnum(0), "");
}

TEST(HashHelper, CombinesWithWrappingArithmetic) {
    // Two zeros already give a negative number: the sum runs past the int range and wraps, which
    // the expected values depend on.
    EXPECT_EQ(Combine(0, 0), -942579136);
    EXPECT_EQ(Combine(-5, 7, 100000, 3), 435458568);
    EXPECT_EQ(Combine({}), 1009);
    EXPECT_EQ(Combine(std::array{1, 2}), -942569958);
}

} // namespace
} // namespace Zemra::Zarar::Helpers::HashHelper
