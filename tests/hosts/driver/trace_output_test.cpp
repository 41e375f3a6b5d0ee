// What the trace and dump contract writes for outside tools: JSON strings that are always valid UTF-8,
// a trace that streams (and says when it cannot), warnings that repeat counted, and dump files
// that are replaced whole on every write.

#include "support/fixture_pack.h"

#include <engine/contract/json.h>
#include <engine/contract/replacing_files.h>
#include <engine/contract/trace.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace salon::testing {
namespace {

using engine::contract::json_string;

// The text is a std::string and not a char pointer because a row may hold a NUL byte: the C0 row
// passes its length, 6, by hand. The json member is the whole expected literal, its quotes
// included.
struct json_row {
    const char* what;
    std::string text;
    std::string json;
};

TEST(json_string, is_valid_utf8_whatever_the_bytes) {
    const json_row rows[] = {
        {"plain", "Button_Click.mp3", R"("Button_Click.mp3")"},
        {"quotes and backslashes", "a\"b\\c", R"("a\"b\\c")"},
        {"short escapes", "a\nb\tc\rd", R"("a\nb\tc\rd")"},
        {"other C0 controls and DEL", std::string("\x00\x1b[2J\x7f", 6), R"("\u0000\u001b[2J\u007f")"},
        {"C1 controls such as the CSI",
         "\xc2\x9b"
         "31m\xc2\x85",
         R"("\u009b31m\u0085")"},
        {"two and three byte letters", "caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
        {"four bytes", "\xf0\x9f\x92\x84", "\"\xf0\x9f\x92\x84\""},
        {"bytes no UTF-8 has", "\xff\xfe.png", R"("\ufffd\ufffd.png")"},
        {"a stray continuation byte", "a\x80z", R"("a\ufffdz")"},
        {"a sequence cut short, then ASCII", "a\xe2\x82z", R"("a\ufffdz")"},
        {"a sequence cut by the end", "a\xf0\x9f\x92", R"("a\ufffd")"},
        {"overlong forms", "\xc0\xaf\xe0\x80\xaf", R"("\ufffd\ufffd\ufffd\ufffd\ufffd")"},
        {"a surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
        {"the last code points", "\xef\xbf\xbf\xf4\x8f\xbf\xbf", "\"\xef\xbf\xbf\xf4\x8f\xbf\xbf\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(json_string(row.text), row.json);
    }
}

TEST(json_string, reads_back_as_the_text_it_was_made_of) {
    const std::string texts[] = {"", "x==>657.000000,y==>405.000000", "a\"b\\c\n\t", std::string("\x01\x7f", 2),
                                 "\xc2\x9b caf\xc3\xa9 \xf0\x9f\x92\x84"};
    for (const auto& text : texts) {
        EXPECT_EQ(engine::contract::json_unescape(json_string(text)), text);
    }
    EXPECT_EQ(engine::contract::json_unescape(json_string("\xff")), "\xef\xbf\xbd") << "U+FFFD itself";
    // The two halves must be joined into one code point before encoding: 0x10000 + (0x3d << 10) +
    // 0x84 is U+1F484, four bytes in UTF-8.
    EXPECT_EQ(engine::contract::json_unescape(R"("\ud83d\udc84")"), "\xf0\x9f\x92\x84") << "a surrogate pair";
    // Text without its quotes gives the empty string, the same result as a valid empty literal, so
    // the result alone does not tell the two apart.
    EXPECT_EQ(engine::contract::json_unescape("not a string"), "");
}

// The reference for json_number: std::to_chars without a precision gives the shortest text that
// reads back as the same value. It must be called with the type under test, since a float needs
// fewer digits than the same value widened to double.
template <class T>
std::string to_chars_shortest(T value) {
    char buf[64];
    // to_chars writes no terminating NUL, so the string is built from the range up to the returned
    // end.
    return {buf, std::to_chars(buf, buf + sizeof buf, value).ptr};
}

TEST(json_number, is_the_shortest_form_that_reads_back) {
    // Whole numbers take a quicker path; it must write what the shortest form is, 1e+05 and on included.
    for (int i = -100005; i <= 100005; ++i) {
        // Zero is left to the table below, because to_chars keeps the sign of a negative zero and
        // json_number must not.
        if (i == 0) {
            continue;
        }
        // ASSERT and not EXPECT, so that a broken path stops at the first wrong number instead of
        // printing up to 200,000 failures. Every whole number in this range is exact in a float
        // too.
        ASSERT_EQ(engine::contract::json_number(static_cast<float>(i)), to_chars_shortest(static_cast<float>(i)));
        ASSERT_EQ(engine::contract::json_number(static_cast<double>(i)), to_chars_shortest(static_cast<double>(i)));
    }
    // The exponent form wins only where it is shorter: 1e+05 has five characters against six for
    // 100000, while -99999 stays plain. 1e300 * 1e300 overflows to infinity, which JSON cannot
    // write as a number, so it becomes null.
    const struct {
        double value;
        const char* json;
    } rows[] = {{0.0, "0"},     {-0.0, "0"},       {0.5, "0.5"},       {12.616666666666667, "12.616666666666667"},
                {1e7, "1e+07"}, {100000, "1e+05"}, {-99999, "-99999"}, {1e300 * 1e300, "null"}};
    for (const auto& row : rows) {
        EXPECT_EQ(engine::contract::json_number(row.value), row.json);
    }
    // The float must not be widened first: as a double it would read 0.10000000149011612.
    EXPECT_EQ(engine::contract::json_number(0.1F), "0.1");
    EXPECT_EQ(engine::contract::json_number(16777216.0F), "16777216");
}

// A stream that takes `room` bytes, then fails every write.
class filling_buffer : public std::streambuf {
public:
    explicit filling_buffer(std::size_t room) : room_(room) {}
    std::string written;

private:
    // No put area is ever set, so each character of a write arrives here by itself and the room is
    // counted to the exact byte.
    int_type overflow(int_type c) override {
        // A call with eof carries no character, and any value other than eof reports success.
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        if (written.size() >= room_) {
            // Returning eof makes the ostream set its badbit, which is how the writer learns of
            // the failure.
            return traits_type::eof();
        }
        written.push_back(traits_type::to_char_type(c));
        return c;
    }
    std::size_t room_;
};

TEST(trace, streams_each_event_as_a_line_and_keeps_none_unless_asked) {
    std::ostringstream out;
    engine::contract::trace t(engine::contract::trace::keeping::nothing);
    t.set_output(&out);
    t.set_time(1.5);
    // Field values are JSON already and are written as they stand: true stays a bare literal, and
    // text has to go through json_string first.
    t.record("music", {{"file", json_string("All Fall Down.mp3")}, {"loop", "true"}});
    t.record("end");
    EXPECT_EQ(out.str(),
              "{\"t\": 1.5, \"ev\": \"music\", \"file\": \"All Fall Down.mp3\", \"loop\": true}\n"
              "{\"t\": 1.5, \"ev\": \"end\"}\n");
    EXPECT_FALSE(t.keeps_events());
    // A trace that keeps nothing throws when asked for events, since an empty list would look like
    // an event that never happened.
    EXPECT_THROW((void)t.events(), std::logic_error);
    EXPECT_THROW((void)t.of("end"), std::logic_error);

    // By default a trace keeps its events; it works with no output set, and its time starts at 0.
    engine::contract::trace kept;
    kept.record("end");
    ASSERT_EQ(kept.of("end").size(), 1U);
    EXPECT_EQ(kept.of("end")[0].to_json(), "{\"t\": 0, \"ev\": \"end\"}");
}

TEST(trace, a_failed_write_is_kept_and_nothing_more_is_written) {
    // The first line takes 39 of the 80 bytes with its newline. The second, with its 100 x's,
    // cannot fit in the 41 left, so it fails partway through.
    filling_buffer buffer(80);
    std::ostream out(&buffer);
    engine::contract::trace t(engine::contract::trace::keeping::nothing);
    t.set_output(&out);
    t.record("log", {{"text", json_string("first")}});
    EXPECT_FALSE(t.failed());
    const std::string first = buffer.written;
    t.record("log", {{"text", json_string(std::string(100, 'x'))}});
    EXPECT_TRUE(t.failed());
    EXPECT_FALSE(t.failure().empty());
    // The count may include the start of the line that failed; what matters is that the next
    // record adds nothing to it.
    const std::size_t at_failure = buffer.written.size();
    t.record("log", {{"text", json_string("later")}});
    EXPECT_EQ(buffer.written.size(), at_failure) << "no half lines after the first failure";
    EXPECT_EQ(first, "{\"t\": 0, \"ev\": \"log\", \"text\": \"first\"}\n");
}

// /dev/full can be opened, but writes to it fail with ENOSPC. A line this short would fit in the
// ofstream's own buffer, so the reason can be known right after record() only if the line was
// flushed.
TEST(trace, a_file_that_fills_up_names_the_reason) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    std::ofstream full("/dev/full");
    engine::contract::trace t(engine::contract::trace::keeping::nothing);
    t.set_output(&full);
    t.record("end");
    EXPECT_EQ(t.failure(), "No space left on device");
}

// Cuts the time off the front of every line, so expected texts begin at "ev" and keep the closing
// brace. A line without "ev" makes substr throw, which fails the test.
std::vector<std::string> warning_lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line.substr(line.find("\"ev\"")));
    }
    return lines;
}

// A text is written when first said and its repeats are only counted. Zebra comes before apple in
// both outputs, which rules out a report sorted by text, and "once" is missing from the report
// because it was never repeated.
TEST(recording_host, counts_repeated_warnings_and_reports_them_in_the_order_first_said) {
    std::ostringstream out;
    engine::contract::trace t(engine::contract::trace::keeping::nothing);
    t.set_output(&out);
    engine::contract::recording_host host(t, engine::contract::recording_host::repeats::counted);
    for (int i = 0; i < 1000; ++i) {
        host.warning("zebra");
        host.warning("apple");
    }
    host.warning("once");
    EXPECT_EQ(warning_lines(out.str()),
              (std::vector<std::string>{R"("ev": "warning", "text": "zebra"})", R"("ev": "warning", "text": "apple"})",
                                        R"("ev": "warning", "text": "once"})"}));
    // Emptying the stream leaves only what the next calls write for the next comparison.
    out.str("");
    host.report_repeats();
    EXPECT_EQ(warning_lines(out.str()),
              (std::vector<std::string>{R"("ev": "warning", "text": "zebra", "count": 1000})",
                                        R"("ev": "warning", "text": "apple", "count": 1000})"}));
    out.str("");
    host.report_repeats();
    EXPECT_TRUE(out.str().empty()) << "nothing new to report";
    // The count goes on from the earlier total, 1000 to 1001, and zebra is left out because
    // nothing was added to it since the last report.
    host.warning("apple");
    host.terminate();
    EXPECT_EQ(warning_lines(out.str()),
              (std::vector<std::string>{R"("ev": "warning", "text": "apple", "count": 1001})", R"("ev": "end"})"}))
        << "the counts come before the end";
}

// The first round writes all n + 10 texts. In the second the n remembered ones are silent and the
// 10 beyond the limit are written again, which makes n + 20 lines.
TEST(recording_host, remembers_a_bounded_number_of_warnings) {
    std::ostringstream out;
    engine::contract::trace t(engine::contract::trace::keeping::nothing);
    t.set_output(&out);
    engine::contract::recording_host host(t, engine::contract::recording_host::repeats::counted);
    const std::size_t n = engine::contract::recording_host::remembered_warnings;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < n + 10; ++i) {
            host.warning("missing image " + std::to_string(i));
        }
    }
    EXPECT_EQ(warning_lines(out.str()).size(), n + 20) << "the ones past the limit are written each time";
}

TEST(recording_host, by_default_writes_every_warning) {
    engine::contract::trace t;
    engine::contract::recording_host host(t);
    host.warning("same");
    host.warning("same");
    EXPECT_EQ(t.of("warning").size(), 2U);
}

// The fixtures cover the ways a name can fail to be a playable file: absent, empty, a folder, a
// pipe, or a name that leads out of the pack.
TEST(recording_audio, checks_each_sound_once_without_blocking_and_says_why) {
    fixture_pack pack;
    pack.file("fine.mp3", "ID3");
    pack.file("empty.mp3", "");
    std::filesystem::create_directories(pack.dir() / "folder.mp3");
    ASSERT_EQ(::mkfifo((pack.dir() / "pipe.mp3").c_str(), 0600), 0);  // opening it must not wait for a writer
    engine::contract::trace t;
    engine::contract::recording_host host(t);
    engine::contract::recording_audio audio(t, host, pack.dir());
    struct row {
        const char* name;
        const char* warning;  // null: none
    };
    static constexpr row rows[] = {
        {"fine.mp3", nullptr},
        {"nowhere.mp3", "missing sound nowhere.mp3"},
        {"empty.mp3", "sound empty.mp3 is empty (0 bytes)"},
        {"folder.mp3", "sound folder.mp3 is unreadable (a folder)"},
        {"pipe.mp3", "sound pipe.mp3 is unreadable (not a regular file)"},
        {"../fine.mp3", "sound ../fine.mp3 is unreadable (a name with a path in it)"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // The trace keeps the warnings of earlier rows too, so each row is judged by how many it
        // adds.
        const auto before = t.of("warning").size();
        // Six plays of one name, half as an effect and half as music, may add one warning at most:
        // both ways of playing share what was already checked.
        for (int i = 0; i < 3; ++i) {
            audio.play_effect(r.name, false);
            audio.play_background_music(r.name, true);
        }
        const auto after = t.of("warning");
        // This has to stop the test on a mismatch, because back() below needs at least one
        // warning.
        ASSERT_EQ(after.size(), before + (r.warning != nullptr ? 1 : 0)) << "one warning a name";
        if (r.warning != nullptr) {
            EXPECT_EQ(after.back().text("text"), r.warning);
        }
    }
    if (::geteuid() != 0) {  // root reads whatever the modes say
        fixture_pack locked;
        std::filesystem::create_directories(locked.dir() / "pack");
        // Without any modes the folder cannot be searched, so the lookup fails with a permission
        // error and must not be reported as a missing sound.
        std::filesystem::permissions(locked.dir() / "pack", std::filesystem::perms::none);
        engine::contract::recording_audio shut(t, host, locked.dir() / "pack");
        shut.play_effect("wow.mp3", false);
        EXPECT_EQ(t.of("warning").back().text("text"), "sound wow.mp3 is unreadable (Permission denied)");
        // The modes are given back because a recursive delete has to open the folder.
        std::filesystem::permissions(locked.dir() / "pack", std::filesystem::perms::owner_all);
    }
}

class replacing_files_test : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir.dir() / name).string(); }
    // A file that cannot be opened reads as empty, so an empty result alone does not prove that
    // the file exists.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool replace(const std::string& file, const std::string& content) {
        error.clear();
        // The error is cleared first, so a message seen after a call belongs to that call.
        return files.replace(file, content, error);
    }

    fixture_pack dir;
    // One object serves all the replaces of a test, so anything it holds on to between calls is
    // tested too. Declared after dir, it is destroyed before it.
    engine::contract::replacing_files files;
    std::string error;
};

TEST_F(replacing_files_test, each_write_replaces_the_whole_content) {
    const auto f = path("dump.jsonl");
    // The temporary stream closes at the end of the statement, so the 5000 bytes are in the file
    // before the first replace.
    std::ofstream(f) << std::string(5000, 'x');  // what was there before the first dump
    // The lengths shrink and grow to catch a missing truncation: "short" and its newline written
    // over the first content would leave "er first content" behind.
    for (const std::string content : {"a longer first content\n", "short\n", "", "longer again than before\n"}) {
        ASSERT_TRUE(replace(f, content)) << error;
        EXPECT_EQ(read(f), content);
    }
}

TEST_F(replacing_files_test, a_file_removed_or_replaced_in_between_is_written_under_its_name) {
    const auto f = path("dump.jsonl");
    ASSERT_TRUE(replace(f, "one\n")) << error;
    // On POSIX a removed file lives on for whoever has it open, so writing through an old handle
    // would succeed without the name coming back. The rename below is the same trap with another
    // file under the name.
    std::filesystem::remove(f);
    ASSERT_TRUE(replace(f, "two\n")) << error;
    EXPECT_EQ(read(f), "two\n");
    const auto other = path("other.jsonl");
    std::ofstream(other) << "someone else's";
    std::filesystem::rename(other, f);
    ASSERT_TRUE(replace(f, "three\n")) << error;
    EXPECT_EQ(read(f), "three\n");
}

TEST_F(replacing_files_test, many_files_in_turn_each_get_their_own_content) {
    // More than twice the limit, so the files cannot all be held open, and later rounds come back
    // to names whose handle had to make way.
    const std::size_t n = engine::contract::replacing_files::max_open * 2 + 1;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_TRUE(replace(path(std::to_string(i)), std::to_string(round) + ":" + std::to_string(i))) << error;
        }
    }
    // Reading only after the last round shows content that landed under another name: file 5 must
    // hold "2:5".
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(read(path(std::to_string(i))), "2:" + std::to_string(i));
    }
}

TEST_F(replacing_files_test, a_write_that_fails_names_the_reason) {
    // Missing parent folders are not created; the system's reason is passed on instead.
    EXPECT_FALSE(replace(path("no/such/dir/dump.jsonl"), "x"));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(replace(dir.dir().string(), "x"));
    EXPECT_EQ(error, "Is a directory");
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(replace("/dev/full", "x"));
        EXPECT_EQ(error, "No space left on device");
    }
    // A device cannot be replaced like a regular file, but writing to it still counts as success.
    EXPECT_TRUE(replace("/dev/null", "not a regular file: written as a stream")) << error;
}

}  // namespace
}  // namespace salon::testing
