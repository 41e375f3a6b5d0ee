/*
 * Checks particle effects from their text to their behaviour on screen. Property list text is
 * parsed into a description, which either fails with an error, or succeeds with defaults for
 * absent keys and a note for each value brought into range. A system built from a description then
 * emits, ages and drops particles as the harness runs frames, and a burst with a duration leaves
 * the scene by itself. Systems created from files share one reading per director and report
 * problems as warnings. The system tests build their own harness, so no cached file or warning
 * passes between them.
 */
#include "support.h"

#include <engine/particles.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::particle_description;
using engine_test::harness;
using engine_test::probe;

// Wrats the body in the smallest document the parser accepts, a plist holding one dict. The body
// goes in unescaped, so callers can supply malformed values as well as good ones.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// The value is passed as text, not as a number, so that a test controls the exact spelling the
// parser sees.
std::string real(const char* key, const char* value) {
    return std::string("<key>") + key + "</key><real>" + value + "</real>\n";
}

TEST(particle_description_parse, an_empty_dict_gives_the_documented_defaults) {
    particle_description d;
    // Parsing replaces the whole description and does not merge into it: a key absent from the
    // text ends at its default, whatever the caller had stored there.
    d.life = 42;  // overwritten
    std::string error;
    ASSERT_TRUE(engine::parse_particle_description(plist(""), d, error)) << error;
    EXPECT_EQ(d.texture, "");
    EXPECT_EQ(d.max_particles, 100);
    EXPECT_EQ(d.duration, -1.0F);
    EXPECT_EQ(d.emission_rate, 10.0F);
    EXPECT_EQ(d.life, 1.0F);
    EXPECT_EQ(d.life_variance, 0.0F);
    EXPECT_EQ(d.angle, 90.0F);
    EXPECT_EQ(d.speed, 0.0F);
    EXPECT_EQ(d.gravity_x, 0.0F);
    EXPECT_EQ(d.gravity_y, 0.0F);
    EXPECT_EQ(d.start_size, 16.0F);
    EXPECT_EQ(d.end_size, -1.0F);
    EXPECT_EQ(d.start_spin, 0.0F);
    EXPECT_EQ(d.end_spin, 0.0F);
    EXPECT_EQ(d.start_color.a, 1.0F);
    EXPECT_EQ(d.start_color_variance.r, 0.0F);
    EXPECT_EQ(d.end_color.r, 1.0F);
    EXPECT_EQ(d.end_color.a, 0.0F);
    EXPECT_FALSE(d.blend_additive);
}

TEST(particle_description_parse, reads_every_key) {
    const std::string text = plist(
        "<key>texture</key><string>spark.png</string>\n"
        "<key>max_particles</key><integer>250</integer>\n"
        "<key>emitterType</key><integer>0</integer>\n"  // not ours: ignored
        "<key>sourcePositionx</key><string>whatever</string>\n" +
        real("duration", "0.5") + real("emission_rate", "120") + real("life", "0.8") + real("life_variance", "0.1") +
        real("angle", "45") + real("angle_variance", "180") + real("speed", "160") + real("speed_variance", "20") +
        real("gravity_x", "-5") + real("gravity_y", "-300") + real("position_variance_x", "7") +
        real("position_variance_y", "8") + real("start_size", "24") + real("start_size_variance", "2") +
        real("end_size", "4") + real("end_size_variance", "1") + real("start_spin", "10") +
        real("start_spin_variance", "11") + real("end_spin", "12") + real("end_spin_variance", "13") +
        "<key>start_color</key><array><real>1</real><real>0.9</real><real>0.3</real><real>1</real></array>\n"
        "<key>start_color_variance</key><array><real>0</real><real>0.1</real><real>0.2</real><real>0</real></array>\n"
        "<key>end_color</key><array><real>0.5</real><real>0.25</real><real>0</real><real>0</real></array>\n"
        "<key>end_color_variance</key><array><integer>0</integer><real>0</real><real>0</real><real>0.5</real></array>\n"
        "<key>blend_additive</key><true/>\n");
    particle_description d;
    std::string error;
    ASSERT_TRUE(engine::parse_particle_description(text, d, error)) << error;
    EXPECT_EQ(d.texture, "spark.png");
    EXPECT_EQ(d.max_particles, 250);
    EXPECT_EQ(d.duration, 0.5F);
    EXPECT_EQ(d.emission_rate, 120.0F);
    // Exact equality with a float literal requires the parser to round decimal text to the nearest
    // float, as the compiler does for 0.8F.
    EXPECT_EQ(d.life, 0.8F);
    EXPECT_EQ(d.life_variance, 0.1F);
    EXPECT_EQ(d.angle, 45.0F);
    EXPECT_EQ(d.angle_variance, 180.0F);
    EXPECT_EQ(d.speed, 160.0F);
    EXPECT_EQ(d.speed_variance, 20.0F);
    EXPECT_EQ(d.gravity_x, -5.0F);
    EXPECT_EQ(d.gravity_y, -300.0F);
    EXPECT_EQ(d.position_variance_x, 7.0F);
    EXPECT_EQ(d.position_variance_y, 8.0F);
    EXPECT_EQ(d.start_size, 24.0F);
    EXPECT_EQ(d.start_size_variance, 2.0F);
    EXPECT_EQ(d.end_size, 4.0F);
    EXPECT_EQ(d.end_size_variance, 1.0F);
    EXPECT_EQ(d.start_spin, 10.0F);
    EXPECT_EQ(d.start_spin_variance, 11.0F);
    EXPECT_EQ(d.end_spin, 12.0F);
    EXPECT_EQ(d.end_spin_variance, 13.0F);
    EXPECT_EQ(d.start_color.g, 0.9F);
    EXPECT_EQ(d.start_color.b, 0.3F);
    EXPECT_EQ(d.start_color_variance.b, 0.2F);
    EXPECT_EQ(d.end_color.r, 0.5F);
    EXPECT_EQ(d.end_color.g, 0.25F);
    EXPECT_EQ(d.end_color_variance.a, 0.5F);
    EXPECT_TRUE(d.blend_additive);

    // What the asset generator writes is the same description again, with every documented key.
    const std::string written = engine::write_particle_description(d);
    for (const char* key : {"texture",
                            "max_particles",
                            "duration",
                            "emission_rate",
                            "life",
                            "life_variance",
                            "angle",
                            "angle_variance",
                            "speed",
                            "speed_variance",
                            "gravity_x",
                            "gravity_y",
                            "position_variance_x",
                            "position_variance_y",
                            "start_size",
                            "start_size_variance",
                            "end_size",
                            "end_size_variance",
                            "start_spin",
                            "start_spin_variance",
                            "end_spin",
                            "end_spin_variance",
                            "start_color",
                            "start_color_variance",
                            "end_color",
                            "end_color_variance",
                            "blend_additive"}) {
        // The closing tag is part of the search, so that life is not found merely because
        // life_variance was written.
        EXPECT_NE(written.find(std::string("<key>") + key + "</key>"), std::string::npos) << key;
    }
    particle_description again;
    ASSERT_TRUE(engine::parse_particle_description(written, again, error)) << error;
    // Writing, parsing and writing again must reproduce the text, which compares all the written
    // fields at once. A field the writer left out would go unnoticed here, which is why the keys
    // are looked for first.
    EXPECT_EQ(engine::write_particle_description(again), written);
    EXPECT_EQ(again.end_spin_variance, 13.0F);
    EXPECT_EQ(again.start_color_variance.b, 0.2F);
}

TEST(particle_description_parse, values_out_of_range_are_brought_into_it_with_one_note_each) {
    struct row {
        const char* body;
        int max_particles;
        float emission_rate;
        float life;
        const char* note;  // "" for none
    };
    // The limits themselves, 1 and 10000, pass without a note. 99999999999 does not fit a 32-bit
    // int, so the range has to be applied before the conversion. A real is accepted for the count
    // when it is whole, as 1e30 is, and the note prints the parsed number, 1e+30, not the original
    // spelling.
    const row rows[] = {
        {"<key>max_particles</key><integer>250</integer>", 250, 10, 1, ""},
        {"<key>max_particles</key><integer>10000</integer>", 10000, 10, 1, ""},
        {"<key>max_particles</key><integer>1</integer>", 1, 10, 1, ""},
        {"<key>max_particles</key><integer>99999999999</integer>", 10000, 10, 1,
         "max_particles 99999999999 is out of range, using 10000"},
        {"<key>max_particles</key><integer>-5</integer>", 1, 10, 1, "max_particles -5 is out of range, using 1"},
        {"<key>max_particles</key><integer>0</integer>", 1, 10, 1, "max_particles 0 is out of range, using 1"},
        {"<key>max_particles</key><real>1e30</real>", 10000, 10, 1, "max_particles 1e+30 is out of range, using 10000"},
        {"<key>emission_rate</key><real>-3</real>", 100, 0, 1, "emission_rate -3 is below 0, using 0"},
        {"<key>life</key><real>-0.5</real>", 100, 10, 0, "life -0.5 is below 0, using 0"},
        {"<key>emission_rate</key><real>3e38</real>", 100, 3e38F, 1, ""},  // big, but emission is bounded
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.body);
        particle_description d;
        std::string error;
        std::vector<std::string> notes;
        // The list of notes is an optional last argument; other tests leave it out and still get
        // the corrected values.
        ASSERT_TRUE(engine::parse_particle_description(plist(std::string(r.body) + "\n"), d, error, &notes)) << error;
        EXPECT_EQ(d.max_particles, r.max_particles);
        EXPECT_EQ(d.emission_rate, r.emission_rate);
        EXPECT_EQ(d.life, r.life);
        if (std::string_view(r.note).empty()) {
            EXPECT_TRUE(notes.empty());
        } else {
            // Comparing the whole list checks the wording and also that one bad value leaves a
            // single note.
            EXPECT_EQ(notes, (std::vector<std::string>{r.note}));
        }
    }
}

TEST(particle_description_parse, a_number_may_have_blanks_around_it) {
    particle_description d;
    std::string error;
    // The blanks include line ends, as a formatter may put a number on a line of its own between
    // its tags.
    ASSERT_TRUE(engine::parse_particle_description(
        plist("<key>speed</key><real> 22 </real>\n<key>max_particles</key><integer>\n 40\n</integer>\n"), d, error))
        << error;
    EXPECT_EQ(d.speed, 22.0F);
    EXPECT_EQ(d.max_particles, 40);
}

TEST(particle_description_parse, text_that_is_not_a_description_is_refused_with_an_error) {
    // Two kinds of failure are mixed here: text that is not well-formed XML, such as an unclosed
    // dict, and well-formed XML that lacks the plist or the dict. Both must return false and fill
    // in the error.
    static constexpr const char* texts[] = {
        "",
        "not XML at all",
        "<plist><dict><key>life</key><real>1</real>",  // never closed
        "<plist><dict></plist>",
        "<dict><key>life</key><real>1</real></dict>",  // no plist
        "<plist version=\"1.0\"></plist>",             // no dict
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        particle_description d;
        std::string error;
        EXPECT_FALSE(engine::parse_particle_description(text, d, error));
        EXPECT_FALSE(error.empty());
    }
}

// A value of the wrong type or shape fails the whole parse, whereas a proper number outside its
// range is corrected and noted. So max_particles of -5 becomes 1, but 0.5 or 12.7 is refused and
// not rounded, and nan and inf do not count as numbers.
TEST(particle_description_parse, a_bad_value_is_refused_naming_its_key) {
    struct row {
        const char* key;
        const char* body;
    };
    static constexpr row rows[] = {
        {"life", "<key>life</key><string>long</string>\n"},
        {"angle", "<key>angle</key><real>abc</real>\n"},
        {"speed", "<key>speed</key><real></real>\n"},
        {"gravity_x", "<key>gravity_x</key><real>nan</real>\n"},
        {"emission_rate", "<key>emission_rate</key><real>inf</real>\n"},
        {"duration", "<key>duration</key><true/>\n"},
        {"blend_additive", "<key>blend_additive</key><string>yes</string>\n"},
        {"texture", "<key>texture</key><real>3</real>\n"},
        {"max_particles", "<key>max_particles</key><string>many</string>\n"},
        {"max_particles", "<key>max_particles</key><integer>nan</integer>\n"},
        {"start_color", "<key>start_color</key><array><real>1</real><real>1</real><real>1</real></array>\n"},
        {"end_color", "<key>end_color</key><real>1</real>\n"},
        {"end_color_variance",
         "<key>end_color_variance</key><array><real>0</real><string>x</string><real>0</real><real>0</real></array>\n"},
        // A number is the whole of its text.
        {"speed", "<key>speed</key><real>22abc</real>\n"},
        {"life", "<key>life</key><real>1.5 2</real>\n"},
        {"angle", "<key>angle</key><real>-</real>\n"},
        {"start_color",
         "<key>start_color</key><array><real>1</real><real>1x</real><real>1</real><real>1</real></array>\n"},
        // A colour is exactly four numbers.
        {"end_color",
         "<key>end_color</key><array><real>1</real><real>1</real><real>1</real><real>1</real><real>1</real></array>\n"},
        {"start_color_variance", "<key>start_color_variance</key><array></array>\n"},
        // A count is a whole number.
        {"max_particles", "<key>max_particles</key><real>0.5</real>\n"},
        {"max_particles", "<key>max_particles</key><integer>12.7</integer>\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.body);
        particle_description d;
        std::string error;
        EXPECT_FALSE(engine::parse_particle_description(plist(r.body), d, error));
        // The error must contain the key, so that whoever edits a long description can find the
        // entry at fault.
        EXPECT_NE(error.find(r.key), std::string::npos) << error;
    }
}

// A burst that counts how many of its kind are alive.
class watched_system : public engine::particle_system {
public:
    watched_system(engine::director& d, const particle_description& desc, int& alive)
        : particle_system(d, "watched", desc), alive_(alive) {
        // Counting in the constructor and the destructor tells a destroyed system from one merely
        // detached from the scene, which the list of children cannot show.
        ++alive_;
    }
    ~watched_system() override { --alive_; }

private:
    int& alive_;
};

// At 60 particles a second and 60 frames a second this emits about one a frame: burst(0.1F) gives
// 6. Life has no variance, so the last particle dies 0.2 s after it was emitted. A negative
// duration makes the emission endless.
particle_description burst(float duration) {
    particle_description d;
    d.duration = duration;
    d.emission_rate = 60;
    d.life = 0.2F;
    d.speed = 100;
    d.angle_variance = 180;
    return d;
}

TEST(particle_burst, removes_itself_once_emission_ended_and_its_particles_died) {
    harness h;
    int alive = 0;
    auto* b = h.add(std::make_unique<watched_system>(h.dir(), burst(0.1F), alive));
    b->set_position({384, 512});
    std::size_t most = 0;
    int removed_at = 0;
    // removed_at stays 0 until the scene is empty, which also ends the loop. The pointer b is read
    // just while the scene still holds the system, since it dies at the start of the frame after
    // its removal. The limit of 120 frames keeps a burst that never ends from hanging the test.
    for (int frame = 1; frame <= 120 && removed_at == 0; ++frame) {
        h.frames(1);
        if (h.scene().children().empty()) {
            removed_at = frame;
        } else {
            most = std::max(most, b->particles().size());
        }
    }
    EXPECT_GE(most, 5U) << "it did emit";
    // Emits for 0.1 s, and its last particle lives 0.2 s more.
    EXPECT_GE(removed_at, 17);
    // Six frames of emission and twelve of life make 18; the bounds leave a few frames for where
    // within a frame the emission and the deaths fall.
    EXPECT_LE(removed_at, 21);
    EXPECT_EQ(alive, 1) << "detached in that frame, destroyed at the next";
    h.frames(1);
    EXPECT_EQ(alive, 0);
}

TEST(particle_burst, created_from_timers_while_others_finish_all_go_away) {
    harness h;
    int alive = 0;
    int created = 0;
    std::size_t most_alive = 0;
    auto* spawner = h.add(std::make_unique<probe>(h.dir()));
    // New systems enter the tree from inside a timer call, in the same frames in which older ones
    // finish and detach themselves, so the lists of children and timers change while the frame is
    // at work.
    spawner->on_tick = [&](probe& self) {
        most_alive = std::max(most_alive, static_cast<std::size_t>(alive));
        // The current tick is already in the list when this runs. Ticks 1 to 60 therefore create
        // two bursts each, 120 in all, and the 61st stops the timer from within its own call.
        if (self.ticks.size() > 60) {
            self.unschedule(&probe::tick);
            return;
        }
        // One straight into the scene, one under the spawner.
        auto* top =
            self.dir().running_scene()->add_child(std::make_unique<watched_system>(self.dir(), burst(0.05F), alive));
        // The count grows by two, so the remainders run 0, 2, 4, 6, 1, 3, 5 and the bursts spread
        // over x from 0 to 600.
        top->set_position({static_cast<float>(created % 7) * 100.0F, 500.0F});
        self.add_child(std::make_unique<watched_system>(self.dir(), burst(0.1F), alive), -1);
        created += 2;
    };
    spawner->schedule(&probe::tick, 0.05F);
    // Ticks come about every three frames, so the 61st falls near frame 183. The rest leaves far
    // more than the 0.3 s that the longest burst needs to finish.
    h.frames(300);
    EXPECT_EQ(created, 120);
    EXPECT_GT(most_alive, 4U) << "bursts overlapped";
    EXPECT_EQ(alive, 0);
    // The one child left is the spawner itself, which nothing removes.
    EXPECT_EQ(h.scene().children().size(), 1U);
    EXPECT_TRUE(spawner->children().empty());
}

TEST(particle_burst, emits_for_exactly_its_duration) {
    struct row {
        float duration;
        float rate;
        std::size_t emitted;
    };
    // The expected count is duration times rate, for example 0.25 s at 4 a second for a single
    // particle. The last row catches an emitter that stops a frame early and loses its final
    // particle.
    static constexpr row rows[] = {{0.5F, 120, 60}, {0.1F, 60, 6}, {1.0F, 10, 10}, {2.0F, 15, 30}, {0.25F, 4, 1}};
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.duration << " s at " << r.rate << " a second");
        harness h;
        int alive = 0;
        particle_description d = burst(r.duration);
        d.emission_rate = r.rate;
        // The longest run is 2 s plus 30 frames, 2.5 s in all, so with a life of 10 s the
        // particles present are all those ever emitted. Living particles also keep the system in
        // the scene, so s stays valid.
        d.life = 10;  // none dies meanwhile
        d.max_particles = 1000;
        auto* s = h.add(std::make_unique<watched_system>(h.dir(), d, alive));
        // The extra 30 frames run past the end of emission, where one particle too many would
        // show.
        h.frames(static_cast<int>(r.duration * 60.0F) + 30);
        EXPECT_FALSE(s->active());
        EXPECT_EQ(s->particles().size(), r.emitted);
    }
}

TEST(particle_system, an_endless_one_is_never_removed) {
    harness h;
    int alive = 0;
    auto* s = h.add(std::make_unique<watched_system>(h.dir(), burst(-1.0F), alive));
    h.frames(600);
    EXPECT_EQ(s->parent(), &h.scene());
    EXPECT_TRUE(s->active());
    EXPECT_FALSE(s->particles().empty());
    // Stopping ends the emission while living particles run out their time. A system becomes
    // finished in this way too, but unlike a burst whose duration ran out it does not remove
    // itself.
    s->stop_system();
    h.frames(600);
    EXPECT_TRUE(s->finished());
    EXPECT_EQ(s->parent(), &h.scene()) << "stopped by hand, it stays for the game to remove";
    EXPECT_EQ(alive, 1);
}

TEST(particle_system, from_a_missing_or_bad_file_emits_nothing_and_warns_once) {
    struct row {
        const char* file;
        const char* content;  // null: no file
    };
    static constexpr row rows[] = {{"nowhere.plist", nullptr},
                                   {"empty.plist", ""},
                                   {"broken.plist", "<plist><dict>"},
                                   {"bad_value.plist", "<plist><dict><key>life</key><string>x</string></dict></plist>"},
                                   {"../escape.plist", nullptr}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        harness h;
        h.assets.file("other.plist", plist(""));  // the folder itself is fine
        if (r.content != nullptr) {
            h.assets.file(r.file, r.content);
        }
        auto sys = engine::particle_system::create(h.dir(), r.file);
        // Creation yields a usable system even when the file is absent or broken, so a game need
        // not handle a null result. The requested name is kept for the same reason it appears in
        // the warning: to tell which file it was.
        ASSERT_NE(sys, nullptr);
        EXPECT_EQ(sys->file(), r.file);
        auto* s = h.add(std::move(sys));
        // A system with nothing to emit may detach itself during these frames. Testing the parent
        // before each step stops the loop in time, as one more frame would destroy the system that
        // s points to.
        for (int i = 0; i < 30 && s->parent() != nullptr; ++i) {
            h.frames(1);
            EXPECT_TRUE(s->particles().empty());
        }
        h.frames(2);
        const auto warnings = h.warnings();
        // The warning is counted after all the frames have run, so one repeated on each update
        // would fail here.
        ASSERT_EQ(warnings.size(), 1U);
        EXPECT_NE(warnings[0].find(r.file), std::string::npos) << warnings[0];
    }
}

TEST(particle_system, reads_its_description_and_texture_from_the_asset_folder) {
    harness h;
    h.assets.image("spark.png", 8, 8);
    h.assets.file("sparks.plist", plist("<key>texture</key><string>spark.png</string>\n" + real("duration", "0.25") +
                                        real("emission_rate", "40")));
    auto s = engine::particle_system::create(h.dir(), "sparks.plist");
    EXPECT_EQ(s->description().emission_rate, 40.0F);
    EXPECT_EQ(s->duration(), 0.25F);
    ASSERT_NE(s->get_texture(), nullptr);
    EXPECT_EQ(s->get_texture()->width(), 8);
    EXPECT_TRUE(h.warnings().empty());
}

// A screen makes many bursts from one file (a pluck, a reward): the file is read and parsed by the
// first, and every later one shares that reading, its warnings included, even when the file has
// changed since. A file that could not be read is looked for again by the next burst.
TEST(particle_system, a_description_file_is_read_once_and_every_burst_hears_what_it_found) {
    struct row {
        const char* file;
        std::string content;
        float rate;           // what every burst emits
        const char* warning;  // what every burst is warned of, or null
    };
    const row rows[] = {
        {"plain.plist", plist(real("emission_rate", "40")), 40.0F, nullptr},
        {"noted.plist", plist(real("emission_rate", "40") + real("life", "-1")), 40.0F,
         "particle description noted.plist: life -1 is below 0, using 0"},
        {"bad.plist", "<plist><dict>", 0.0F, "bad particle description bad.plist: not XML"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        harness h;
        h.assets.file(r.file, r.content);
        std::vector<float> rates;
        for (int burst = 0; burst < 3; ++burst) {
            // The system is a temporary that dies at the end of this statement. The shared reading
            // must therefore be held apart from the systems themselves, or the next burst would
            // find nothing to share.
            rates.push_back(engine::particle_system::create(h.dir(), r.file)->description().emission_rate);
            h.assets.file(r.file, plist(real("emission_rate", "7")));  // read no more
        }
        // Reading the file again would give 40, 7, 7. For the broken file the failure is shared
        // just the same: the rate stays 0 even though good text has replaced the bad.
        EXPECT_EQ(rates, std::vector<float>(3, r.rate));
        const auto warnings = h.warnings();
        // Three bursts give three warnings, one each. A row without a warning has to stop here if
        // one turns up, because the loop below would otherwise search for a null string.
        ASSERT_EQ(warnings.size(), r.warning != nullptr ? 3U : 0U);
        for (const std::string& w : warnings) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. It leaves room for details after the fixed part of the message.
            EXPECT_EQ(w.rfind(r.warning, 0), 0U) << w;
        }
    }

    harness h;
    h.assets.file("other.plist", plist(""));
    EXPECT_EQ(engine::particle_system::create(h.dir(), "late.plist")->description().emission_rate, 0.0F);
    h.assets.file("late.plist", plist(real("emission_rate", "40")));
    // A missing file is not remembered as a failure, so the second attempt succeeds under the same
    // director. The single warning belongs to the first attempt.
    EXPECT_EQ(engine::particle_system::create(h.dir(), "late.plist")->description().emission_rate, 40.0F);
    EXPECT_EQ(h.warnings(), std::vector<std::string>{"missing particle description late.plist"});
}

// Bits of every particle's position, to compare two runs exactly.
std::vector<std::uint32_t> particle_bits(const engine::particle_system& s) {
    // Four words are stored per particle, so index 4 is the x of the second particle. Comparing
    // bits is stricter than comparing floats, which would take 0.0 and -0.0 for equal.
    std::vector<std::uint32_t> out;
    for (const auto& p : s.particles()) {
        out.push_back(std::bit_cast<std::uint32_t>(p.position.x));
        out.push_back(std::bit_cast<std::uint32_t>(p.position.y));
        out.push_back(std::bit_cast<std::uint32_t>(p.size_start));
        out.push_back(std::bit_cast<std::uint32_t>(p.life));
    }
    return out;
}

TEST(particle_system, two_directors_running_the_same_burst_agree_exactly) {
    particle_description d = burst(0.5F);
    d.life_variance = 0.1F;
    d.speed_variance = 40;
    d.position_variance_x = 10;
    d.position_variance_y = 5;
    d.start_size_variance = 4;
    d.gravity_y = -200;
    // Each run builds its own harness, and with it a fresh director, so nothing random carries
    // over from the run before. The bits are returned by value because the system goes away with
    // the harness.
    auto run = [&d](int frames) {
        harness h;
        int alive = 0;
        h.add(std::make_unique<watched_system>(h.dir(), d, alive));  // takes the first seed, as in the game
        auto* s = h.add(std::make_unique<watched_system>(h.dir(), d, alive));
        s->set_position({300, 400});
        s->set_rotation(30);
        h.frames(frames);
        return particle_bits(*s);
    };
    // Emission lasts 0.5 s, or 30 frames, so frame 40 compares late particles that have already
    // aged and moved under gravity.
    const auto first = run(40);
    const auto second = run(40);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    // And the variances do vary.
    EXPECT_NE(first[0], first[4]);
}

TEST(particle_system, a_description_brought_into_range_warns_once_for_each_value) {
    harness h;
    h.assets.file("wild.plist", plist("<key>max_particles</key><integer>99999999999</integer>\n" +
                                      real("emission_rate", "-4") + real("life", "-1")));
    auto s = engine::particle_system::create(h.dir(), "wild.plist");
    EXPECT_EQ(s->description().max_particles, 10000);
    // Each note from the parser is prefixed with the file name, and comparing the whole list fixes
    // their order as well as their number.
    EXPECT_EQ(h.warnings(),
              (std::vector<std::string>{
                  "particle description wild.plist: max_particles 99999999999 is out of range, using 10000",
                  "particle description wild.plist: emission_rate -4 is below 0, using 0",
                  "particle description wild.plist: life -1 is below 0, using 0"}));
}

// However high the rate and however long the frame, a frame emits at most the free places.
TEST(particle_system, a_huge_emission_rate_fills_the_free_places_and_no_more) {
    struct row {
        float rate;
        double dt;
    };
    // Taken at face value, 1e20 times 1e300 overflows a double to infinity, and 9.1e15 times 0.25
    // is about 2.3e15, finite but far beyond a 32-bit int. The number to emit has to be limited by
    // the free places before it becomes an integer.
    static constexpr row rows[] = {{3e38F, engine_test::frame_dt}, {1e30F, 1e8}, {1e20F, 1e300}, {9.1e15F, 0.25}};
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.rate << " a second, frames of " << r.dt << " s");
        harness h;
        int alive = 0;
        particle_description d = burst(-1.0F);
        d.emission_rate = r.rate;
        d.max_particles = 300;
        d.life = 0.5F;
        auto* s = h.add(std::make_unique<watched_system>(h.dir(), d, alive));
        h.frames(1, r.dt);
        EXPECT_EQ(s->particles().size(), 300U);
        h.frames(3, r.dt);
        // From here on the count may fall below 300 when particles die, so the limit is checked
        // and not equality.
        EXPECT_LE(s->particles().size(), 300U);
        // Driven directly, the system bounds its own step too.
        s->update(r.dt);
        EXPECT_LE(s->particles().size(), 300U);
    }
}

TEST(particle_system, the_emission_counter_keeps_its_fraction_between_frames) {
    // 45 a second at 60 frames a second: three in every four frames, 45 in a second.
    harness h;
    int alive = 0;
    particle_description d = burst(-1.0F);
    d.emission_rate = 45;
    d.life = 10;
    d.max_particles = 1000;
    auto* s = h.add(std::make_unique<watched_system>(h.dir(), d, alive));
    std::vector<std::size_t> counts;
    for (int i = 0; i < 8; ++i) {
        h.frames(1);
        counts.push_back(s->particles().size());
    }
    // Each frame adds 45 / 60 = 0.75 to the counter and emits its whole part. The running sums
    // 0.75, 1.5, 2.25, 3, 3.75, 4.5, 5.25 and 6 give these counts; dropping the fraction after
    // each frame would emit nothing at all.
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1, 2, 3, 3, 4, 5, 6}));
    // Eight frames and 52 more make one second, well inside the life of 10 s, so the total equals
    // the rate.
    h.frames(52);
    EXPECT_EQ(s->particles().size(), 45U);
}

}  // namespace
