// The page's touches on their way to the game: the parental gate opens from inside the game's own
// touch-began handler (the More button) and takes back the touches held, the one being handled
// among them. The game must hear that touch's began through to its end, then its cancel: a cancel
// cut into the began leaves a screen that takes hold of the finger after it heard the cancel
// holding a finger that is gone.

#include "engine/support.h"
#include "web/touch_relay.h"

#include <engine/scene.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::touch_input;
using engine::touch_phase;

// A screen that takes hold of a finger once its began handler is through (as a tool button does)
// and lets go when it ends or is cancelled; its began handler may open the gate first.
class holding_layer final : public engine::layer {
public:
    using engine::layer::layer;

    void on_touches_began(const engine::touch_set& touches) override {
        heard.push_back("began " + std::to_string(touches.front().id));
        if (open_gate) {
            open_gate();
        }
        held = touches.front().id;
    }
    void on_touches_ended(const engine::touch_set& touches) override { let_go("ended", touches); }
    void on_touches_cancelled(const engine::touch_set& touches) override { let_go("cancelled", touches); }

    std::function<void()> open_gate;
    std::vector<std::string> heard;
    int held = -1;

private:
    void let_go(const char* how, const engine::touch_set& touches) {
        for (const auto& t : touches) {
            heard.push_back(std::string(how) + " " + std::to_string(t.id));
            if (t.id == held) {
                held = -1;
            }
        }
    }
};

struct page_fixture {
    engine_test::harness h;
    holding_layer* screen = nullptr;
    salon::web::touch_relay relay{
        [this](touch_phase phase, std::span<const touch_input> set) { h.dir().dispatch_touches(phase, set); }};

    page_fixture() {
        auto l = std::make_unique<holding_layer>(h.dir());
        l->set_touch_enabled(true);
        screen = h.add(std::move(l));
        EXPECT_TRUE(h.dir().set_frame_size(768, 1024));
        h.frames(1);
    }
};

TEST(page_touches, a_gate_opened_inside_a_began_cancels_that_finger_after_it) {
    page_fixture page;
    const touch_input finger{1, 100, 100};
    page.screen->open_gate = [&] { page.relay.cancel(std::span(&finger, 1)); };
    page.relay.deliver(touch_phase::began, std::span(&finger, 1));
    EXPECT_EQ(page.screen->heard, (std::vector<std::string>{"began 1", "cancelled 1"}));
    EXPECT_EQ(page.screen->held, -1) << "the screen still holds the finger the gate took back";
    EXPECT_FALSE(page.relay.delivering());
}

TEST(page_touches, a_cancel_between_events_goes_at_once_and_only_once) {
    page_fixture page;
    const touch_input fingers[] = {{1, 100, 100}, {2, 300, 300}};
    page.relay.deliver(touch_phase::began, std::span(fingers, 1));
    page.relay.cancel(fingers);
    EXPECT_EQ(page.screen->heard, (std::vector<std::string>{"began 1", "cancelled 1", "cancelled 2"}));
    EXPECT_EQ(page.screen->held, -1);
    // Nothing held: nothing to say.
    page.relay.cancel({});
    page.relay.deliver(touch_phase::ended, {});
    EXPECT_EQ(page.screen->heard.size(), 3U);
}

}  // namespace
