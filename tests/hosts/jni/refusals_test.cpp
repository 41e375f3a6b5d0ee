/*
 * Checks how refused calls are turned into log lines that cannot flood the log. Each text goes to
 * note(), which returns the line to print, or nothing when this repeat should stay silent. Long
 * texts are cut first, and the cut text is what repeats are counted by. The log holds a limited
 * number of distinct texts and may be shared between threads.
 */
#include "refusals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using salon::jni::cut_text;
using salon::jni::refusal_log;

// A renderer that keeps making the same refused call: said the first time, then at 10, 100, 1000
// with the count; other refusals are said on their own, whatever came before.
TEST(refusals, a_repeated_refusal_is_said_once_then_counted) {
    refusal_log log;
    std::vector<std::string> said;
    for (int i = 0; i < 1500; ++i) {
        if (const auto line = log.note("nativeRender ignored: there is no game")) {
            said.push_back(*line);
        }
        // By now the first refusal has been noted six times; a different text has its own count
        // and is said at once.
        if (i == 5) {
            EXPECT_EQ(log.note("nativeKeyBack ignored: there is no game"), "nativeKeyBack ignored: there is no game");
        }
    }
    const std::vector<std::string> expected{
        "nativeRender ignored: there is no game",
        "nativeRender ignored: there is no game (10 times so far)",
        "nativeRender ignored: there is no game (100 times so far)",
        "nativeRender ignored: there is no game (1000 times so far)",
    };
    EXPECT_EQ(said, expected);
}

TEST(refusals, past_its_capacity_the_log_starts_afresh) {
    refusal_log log;
    for (std::size_t i = 0; i < refusal_log::capacity; ++i) {
        EXPECT_TRUE(log.note("refusal " + std::to_string(i)));
    }
    // The second time is not one of the counts that are said, so nothing comes back while the text
    // is remembered.
    EXPECT_FALSE(log.note("refusal 0"));
    // This text finds the log full, which drops every earlier count before it is stored.
    EXPECT_TRUE(log.note("one more"));
    EXPECT_TRUE(log.note("refusal 0")) << "forgotten, so said again";
}

// The limit applies to the bytes kept from the text; the suffix comes on top and gives the full
// size.
TEST(refusals, long_texts_are_cut_at_a_character_boundary) {
    struct cut_case {
        const char* what;
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const cut_case cases[] = {
        {"short enough", "abc", 3, "abc"},
        {"ascii", "abcdef", 4, "abcd... (6 bytes)"},
        // "é" is two bytes: a cut inside it falls back before it.
        {"inside a two-byte character", "ab\xC3\xA9xyz", 3, "ab... (7 bytes)"},
        {"after a two-byte character", "ab\xC3\xA9xyz", 4, "ab\xC3\xA9... (7 bytes)"},
        {"inside a four-byte character", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 6, "\xF0\x9F\x98\x80... (8 bytes)"},
    };
    for (const cut_case& c : cases) {
        EXPECT_EQ(cut_text(c.text, c.limit), c.expected) << c.what;
    }
    refusal_log log;
    const std::string path(10'000'000, 'a');
    const std::optional<std::string> line = log.note("no folder " + path);
    ASSERT_TRUE(line);
    // The 30 spare bytes leave room for the suffix, here 20 characters long.
    EXPECT_LE(line->size(), salon::jni::longest_refusal + 30);
    EXPECT_NE(line->find("(10000010 bytes)"), std::string::npos);
    EXPECT_FALSE(log.note("no folder " + path)) << "the cut text is what repeats";
}

// Refused calls arrive from any thread: each refusal is said by exactly one of them.
TEST(refusals, threads_share_one_count) {
    refusal_log log;
    std::vector<int> said(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < said.size(); ++t) {
        threads.emplace_back([&log, &said, t] {
            for (int i = 0; i < 125; ++i) {
                // Each thread writes only its own element, so the vector needs no lock; it is
                // summed after the joins.
                said[t] += log.note("from another thread") ? 1 : 0;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    int total = 0;
    for (const int n : said) {
        total += n;
    }
    EXPECT_EQ(total, 4) << "1000 refusals: said at 1, 10, 100 and 1000";
}

}  // namespace
