// The desktop window's input pieces that need no window: the ids its fingers get and the frames its
// clock makes due.

#include "desktop/finger_ids.h"
#include "pacing/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopInput, EachFingerTakesTheLowestFreeIdAndKeepsItUntilItLifts) {
    salon::desktop::finger_ids ids;
    EXPECT_EQ(ids.id_of(70), 1);  // 0 is the mouse
    EXPECT_EQ(ids.id_of(30), 2);
    EXPECT_EQ(ids.id_of(70), 1);  // a move of a finger already down
    ids.release(70);
    EXPECT_EQ(ids.id_of(90), 1);  // the lifted finger's id goes to the next one down
    EXPECT_EQ(ids.id_of(30), 2);
    ids.release(30);
    ids.release(30);  // an unknown finger lifting changes nothing
    EXPECT_EQ(ids.id_of(31), 2);
}

TEST(DesktopInput, RealTimeIsPaidInWholeFramesAndAStallCatchesUpSixAtMost) {
    struct row {
        const char* what;
        double elapsed;
        int due;
    };
    static constexpr row rows[] = {
        {"a sixtieth of a second", 1.0 / 60.0, 1}, {"a vsync a hair early", 1.0 / 60.0 - 0.001, 1},
        {"half a frame", 0.5 / 60.0, 0},           {"three frames", 3.0 / 60.0, 3},
        {"a stall of a second", 1.0, 6},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        salon::pacing::frame_pacer pacer;
        EXPECT_EQ(pacer.due(r.elapsed), r.due);
    }
    // What is not due yet is owed to the next pass.
    salon::pacing::frame_pacer pacer;
    EXPECT_EQ(pacer.due(0.5 / 60.0), 0);
    EXPECT_EQ(pacer.due(0.5 / 60.0), 1);
    EXPECT_GT(pacer.ahead(0.0), 0.0);
    // A clock that stepped back owes nothing, and takes nothing from the next frame.
    EXPECT_EQ(pacer.due(-1.0), 0);
    EXPECT_EQ(pacer.due(1.0 / 60.0), 1);
}

}  // namespace
