/*
 * A reset and reloaded new document holds 200 channels in its first group.
 */
#include <gtest/gtest.h>

#include "core/image/radio_data.h"

TEST(Smoke, NewDocument) {
    tq47::RadioData data;
    tq47::ResetImage(data);
    tq47::LoadAllFromImage(data);
    EXPECT_EQ(data.channels.groups[0].count, 200);
}
