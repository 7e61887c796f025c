/*
 * Checks the name for a date with one-digit parts and for one whose parts after the year have two
 * digits.
 */
#include "lumora/actions/save_file_name.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(SaveFileNameTest, DateAndTimeWithoutLeadingZeros) {
  EXPECT_EQ(generateFileName(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2))),
            "Zelk组织图片202435972");
  EXPECT_EQ(generateFileName(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58))),
            "Zelk组织图片20251231235958");
}

}  // namespace
}  // namespace lumora
