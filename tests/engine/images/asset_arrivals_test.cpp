// Files a host has announced but not handed over yet (the web page's bundles on their way): the
// engine tells them from missing ones, says nothing of them, reads them once they are in, and
// builds a scene whose group is on its way only once the group is in.

#include "support.h"

#include <engine/asset_arrivals.h>
#include <engine/particles.h>
#include <engine/sprite.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine_test::harness;

// A harness whose director and audio know `arrivals`.
struct arriving : harness {
    // The director and the audio get the same pointer, so a single `expect` or `arrived` call in a
    // test reaches images, particle descriptions and sounds alike.
    arriving() {
        assets.file("other.txt", "a folder that is not empty");
        dir().set_arrivals(&arrivals);
        audio().set_arrivals(&arrivals);
    }
    engine::asset_arrivals arrivals;
};

// One asset kind asked for through the engine's own reader, and the warning it gives when missing.
struct asset_case {
    const char* what;
    // Used three ways, which must agree: announced to the arrivals, written into the folder and
    // asked of the engine.
    const char* name;
    // Only puts the file in the folder; telling the arrivals is a separate step, so a test can do
    // one without the other.
    void (*write)(const engine_test::temp_dir& dir, const char* name);
    void (*ask)(engine::director& d, const char* name);
    // Compared whole with the recorded warnings, so a change of the engine's wording has to be
    // made here too.
    const char* missing_warning;
};

// The lambdas capture nothing, which lets them convert to the plain function pointers above;
// whatever a case needs must come in through its arguments.
const asset_case asset_cases[] = {
    {"image", "late.png", [](const auto& dir, const char* name) { dir.image(name, 4, 2); },
     [](engine::director& d, const char* name) { d.textures().add_image(name); }, "missing image late.png"},
    {"particle description", "late.plist",
     [](const auto& dir, const char* name) { dir.file(name, "<plist><dict></dict></plist>"); },
     [](engine::director& d, const char* name) {
         // Needs a running scene to hang the new node on, so each test that goes through the table
         // calls `h.scene()` before it asks.
         d.running_scene()->add_child(engine::particle_system::create(d, name));
     },
     "missing particle description late.plist"},
    {"sound", "late.mp3", [](const auto& dir, const char* name) { dir.file(name, "ID3 some bytes"); },
     [](engine::director& d, const char* name) { d.sound().play_effect(name, false); }, "missing sound late.mp3"},
};

TEST(asset_arrivals, a_file_on_its_way_is_not_warned_of_and_is_read_once_it_is_in) {
    for (const asset_case& c : asset_cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case: warnings and announcements of one kind cannot leak into the
        // next.
        arriving h;
        h.scene();
        h.arrivals.expect(c.name);
        c.ask(h.dir(), c.name);
        // Asked twice on purpose: a repeated request for a file still on its way has to stay as
        // silent as the first.
        c.ask(h.dir(), c.name);
        h.frames(1);
        EXPECT_TRUE(h.warnings().empty()) << h.warnings().front();

        // The file is written before its arrival is announced; the other way round, a request in
        // between would find it neither expected nor present.
        c.write(h.assets, c.name);
        h.arrivals.arrived(c.name);
        c.ask(h.dir(), c.name);
        h.frames(1);
        EXPECT_TRUE(h.warnings().empty()) << h.warnings().front();
    }
}

TEST(asset_arrivals, a_file_that_arrived_and_is_not_there_is_missing_after_all) {
    for (const asset_case& c : asset_cases) {
        SCOPED_TRACE(c.what);
        arriving h;
        h.scene();
        h.arrivals.expect(c.name);
        c.ask(h.dir(), c.name);
        // Announced as arrived though nothing was written. The request before this must add no
        // warning and the one after it exactly one, hence a list of a single entry.
        h.arrivals.arrived(c.name);
        c.ask(h.dir(), c.name);
        h.frames(1);
        EXPECT_EQ(h.warnings(), (std::vector<std::string>{c.missing_warning}));
    }
}

TEST(asset_arrivals, an_image_on_its_way_is_an_empty_texture_until_it_comes) {
    arriving h;
    h.arrivals.expect("late.png");
    engine::texture* before = h.dir().textures().add_image("late.png");
    EXPECT_TRUE(before->pixels.empty());
    h.assets.image("late.png", 4, 2);
    h.arrivals.arrived("late.png");
    engine::texture* after = h.dir().textures().add_image("late.png");
    // Comparing pointers matters because whoever took the texture while it was empty still holds
    // that pointer and gets the pixels through it.
    EXPECT_EQ(after, before) << "the same texture, filled";
    EXPECT_EQ(after->pixels.width, 4);
    EXPECT_EQ(after->pixels.height, 2);
}

// Uses the plain harness, which is never given any arrivals. The expected warnings stand in the
// order of the table, so a case added there needs its warning added here.
TEST(asset_arrivals, without_arrivals_every_missing_file_is_warned_of_as_before) {
    harness h;
    h.assets.file("other.txt", "a folder that is not empty");
    h.scene();
    for (const asset_case& c : asset_cases) {
        c.ask(h.dir(), c.name);
    }
    h.frames(1);
    EXPECT_EQ(h.warnings(),
              (std::vector<std::string>{"missing image late.png", "missing particle description late.plist",
                                        "missing sound late.mp3"}));
}

// A scene named by its first layer, to see which one runs.
class named : public engine::layer {
public:
    named(engine::director& d, std::string name) : layer(d), name_(std::move(name)) {}
    // The view points into `name_`, so it is good only as long as the layer lives.
    std::string_view class_name() const override { return name_; }

private:
    std::string name_;
};

// `builds` goes up on each call, whether a test calls this directly or the director does through a
// request, so it shows when a requested scene is really built.
std::unique_ptr<engine::scene> scene_named(engine::director& d, const std::string& name, int* builds) {
    ++*builds;
    auto s = engine::scene::create(d);
    s->add_child(std::make_unique<named>(d, name));
    return s;
}

std::vector<std::string> scenes(const harness& h) {
    std::vector<std::string> out;
    for (const auto& e : h.events().of("scene")) {
        out.push_back(e.text("name"));
    }
    return out;
}

TEST(asset_arrivals, a_scene_whose_group_is_in_is_built_as_any_request_is) {
    arriving h;
    auto& d = h.dir();
    int builds = 0;
    d.run_with_scene(scene_named(d, "first", &builds));
    // Some other group is on its way, which must not hold back a request that names "second".
    h.arrivals.expect_group("elsewhere");
    d.request_scene([&] { return scene_named(d, "second", &builds); }, "second");
    EXPECT_FALSE(d.waiting_for_files());
    h.frames(1);
    // One for "first", built directly, and one for "second", built by the request.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(scenes(h), (std::vector<std::string>{"first", "second"}));
}

TEST(asset_arrivals, a_scene_whose_group_is_on_its_way_is_built_at_the_first_frame_it_is_in) {
    arriving h;
    auto& d = h.dir();
    int builds = 0;
    d.run_with_scene(scene_named(d, "first", &builds));
    h.arrivals.expect_group("second");
    d.request_scene([&] { return scene_named(d, "second", &builds); }, "second");
    h.frames(30);
    EXPECT_EQ(builds, 1) << "nothing built while its files are on their way";
    EXPECT_TRUE(d.waiting_for_files());
    EXPECT_TRUE(d.scene_change_pending());
    EXPECT_EQ(scenes(h), (std::vector<std::string>{"first"}));

    h.arrivals.group_arrived("second");
    h.frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(d.waiting_for_files());
    EXPECT_FALSE(d.scene_change_pending());
    EXPECT_EQ(scenes(h), (std::vector<std::string>{"first", "second"}));
}

TEST(asset_arrivals, a_later_request_replaces_one_that_waits) {
    arriving h;
    auto& d = h.dir();
    int builds = 0;
    d.run_with_scene(scene_named(d, "first", &builds));
    h.arrivals.expect_group("late");
    d.request_scene([&] { return scene_named(d, "late", &builds); }, "late");
    // This scene is built already and waits for no group, so it can take over at the next frame.
    d.replace_scene(scene_named(d, "now", &builds));
    h.frames(1);
    h.arrivals.group_arrived("late");
    // Frames run after the late group is in, to show that the replaced request does not come back
    // to life.
    h.frames(2);
    EXPECT_EQ(scenes(h), (std::vector<std::string>{"first", "now"}));

    // And one that waits wins over an earlier one of the same step.
    d.replace_scene(scene_named(d, "earlier", &builds));
    // The group arrived above, so it is announced anew to make the next request wait again.
    h.arrivals.expect_group("late");
    d.request_scene([&] { return scene_named(d, "late", &builds); }, "late");
    h.frames(2);
    // "earlier" was built but never runs: the waiting request took its place, and "now" stays on
    // until the group is in.
    EXPECT_EQ(scenes(h), (std::vector<std::string>{"first", "now"}));
    h.arrivals.group_arrived("late");
    h.frames(1);
    EXPECT_EQ(scenes(h), (std::vector<std::string>{"first", "now", "late"}));
}

}  // namespace
