// The mouse wheel: turns add up to whole lines, small steps of fine wheels and touchpads
// included, and what is left over waits for the next turn.

#include "editor/tests/SelectRig.h"

#include <gtest/gtest.h>

TEST(WheelScroll, TurnsAddUpToWholeLines)
{
    struct {
        const char* name;
        std::vector<int> angles;
        std::vector<int> pixels;
        int expectedTop;
    } cases[] = {
        {"one notch", {120}, {}, 47},
        {"half a notch keeps 20", {60}, {}, 49},
        {"the kept 20 counts next time", {60, 20}, {}, 48},
        {"eight small steps", {15, 15, 15, 15, 15, 15, 15, 15}, {}, 47},
        {"towards the end", {-120, -60}, {}, 54},
        {"pixels by the row height", {}, {17, 17, 10}, 48},
        {"pixels below one row wait", {}, {16}, 50},
    };
    for (const auto& c : cases) {
        SelectRig rig(SelectRig::NumberedLines(100));
        rig->SetTopLine(50);
        for (int a : c.angles)
            rig->WheelScroll(a, 0);
        for (int p : c.pixels)
            rig->WheelScroll(0, p);
        EXPECT_EQ(rig->TopLine(), c.expectedTop) << c.name;
    }
}
