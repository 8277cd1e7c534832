/*
 * Checks the conversion between the option's flag and its stored number: 2 is on, 1 is off, and
 * other numbers keep the current flag.
 */
#include <gtest/gtest.h>

#include "scene/UpsOption.h"

TEST(UpsOptionTest, StoredValuesTurnTheOptionOnOrOffAndOthersLeaveIt)
{
    struct Case {
        uint32_t stored;
        uint8_t before, after;
    };
    for (const Case& c : {Case{2, 0, 1}, Case{2, 1, 1}, Case{1, 1, 0}, Case{1, 0, 0}, Case{0, 1, 1},
                          Case{0, 0, 0}, Case{3, 1, 1}, Case{3, 0, 0}, Case{0xFFFFFFFFu, 1, 1}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(UpsFromStoredValue(c.stored, c.before), c.after);
    }
}

TEST(UpsOptionTest, WrittenValueReadsBackAsTheSameOption)
{
    EXPECT_EQ(UpsToStoredValue(1), 2u);
    EXPECT_EQ(UpsToStoredValue(0), 1u);
    // The opposite flag is passed as the current one, so only the stored value can give the right
    // result.
    for (uint8_t ups : {0, 1}) EXPECT_EQ(UpsFromStoredValue(UpsToStoredValue(ups), 1 - ups), ups);
}
