/*
 * Parses a line as one strict JSON object and returns its top-level fields in written order, or
 * nothing together with a reason. The reader is a recursive descent parser: a single cursor moves
 * forward through the text, and each parsing method leaves it just after what it accepted. A
 * failure is passed straight up to the caller, and the first reason recorded is the one kept.
 * Strings come out decoded, while numbers, arrays and objects keep their source text. The UTF-8
 * check serves both the string reader and the public valid_utf8.
 */
#include "json_line.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>

namespace salon::monkey {

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a valid one.
std::size_t utf8_length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned c = byte(i);
    std::size_t n = 0;
    std::uint32_t code = 0;
    if (c < 0x80U) {
        return 1;
    }
    // The lead byte gives the length and the top bits of the code. A stray continuation byte such
    // as 0x80 matches none of the patterns and is refused.
    if ((c & 0xE0U) == 0xC0U) {
        n = 2;
        code = c & 0x1FU;
    } else if ((c & 0xF0U) == 0xE0U) {
        n = 3;
        code = c & 0x0FU;
    } else if ((c & 0xF8U) == 0xF0U) {
        n = 4;
        code = c & 0x07U;
    } else {
        return 0;
    }
    // Keeps the loop below from reading past the end when a sequence is cut short.
    if (i + n > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0U) != 0x80U) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        code = (code << 6U) | (byte(i + k) & 0x3FU);
    }
    // Indexed by length, the least code that needs that many bytes. It refuses overlong forms: C0
    // 80 decodes to 0, which is below 0x80. Surrogates and codes above 0x10FFFF are refused as
    // well.
    constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[n] || code > 0x10FFFFU || (code >= 0xD800U && code <= 0xDFFFU)) {
        return 0;
    }
    return n;
}

class reader {
public:
    // Keeps a view of the text and a reference to the reason, so both must outlive the reader.
    reader(std::string_view text, std::string& why) : s_(text), why_(why) {}

    std::optional<std::vector<json_field>> top() {
        skip_space();
        if (!eat('{')) {
            return fail("not an object");
        }
        std::vector<json_field> fields;
        // Duplicates are looked for among the top-level keys only; nested objects may repeat a
        // key.
        std::set<std::string> keys;
        skip_space();
        if (!eat('}')) {
            for (;;) {
                skip_space();
                json_field f;
                if (peek() != '"' || !string(f.key)) {
                    // When string() itself failed, its more exact reason is already recorded and
                    // this one is ignored.
                    return fail("a key must be a string");
                }
                if (!keys.insert(f.key).second) {
                    return fail("key \"" + f.key + "\" twice");
                }
                skip_space();
                if (!eat(':')) {
                    return fail("no ':' after a key");
                }
                skip_space();
                if (!value(f)) {
                    // value() has recorded the reason by now, so none is added.
                    return std::nullopt;
                }
                fields.push_back(std::move(f));
                skip_space();
                if (eat(',')) {
                    continue;
                }
                if (eat('}')) {
                    break;
                }
                return fail("expected ',' or '}'");
            }
        }
        skip_space();
        if (i_ != s_.size()) {
            return fail("text after the object");
        }
        return fields;
    }

private:
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    bool eat(char c) {
        // peek() gives '\0' at the end of the text, so the position is tested too; otherwise a
        // '\0' could be "eaten" past the end.
        if (peek() != c || i_ >= s_.size()) {
            return false;
        }
        ++i_;
        return true;
    }
    void skip_space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) {
            ++i_;
        }
    }
    std::nullopt_t fail(std::string reason) {
        // Keeps the first reason, which comes from the innermost method and has the exact byte.
        // Callers further out may then call fail() with a general message without harm.
        if (why_.empty()) {
            why_ = std::move(reason) + " at byte " + std::to_string(i_);
        }
        return std::nullopt;
    }

    // On success `f` has its kind and value set. On failure the kind may already be set, so the
    // field must be dropped.
    bool value(json_field& f) {
        const std::size_t start = i_;
        const char c = peek();
        if (c == '"') {
            f.kind = json_kind::string;
            return string(f.value);
        }
        if (c == '{' || c == '[') {
            f.kind = c == '{' ? json_kind::object : json_kind::array;
            // Walks the insides only to check them; the value is then cut from the source between
            // `start` and the cursor.
            if (!nested(0)) {
                return false;
            }
            f.value = std::string(s_.substr(start, i_ - start));
            return true;
        }
        for (const auto& [word, kind] : {std::pair{"true", json_kind::boolean}, std::pair{"false", json_kind::boolean},
                                         std::pair{"null", json_kind::null}}) {
            const std::string_view w(word);
            // Compares only the word's own length. For "trueish" it takes "true", and the caller
            // then fails on the "i" where it expects a comma or a bracket.
            if (s_.substr(i_, w.size()) == w) {
                i_ += w.size();
                f.kind = kind;
                f.value = std::string(w);
                return true;
            }
        }
        f.kind = json_kind::number;
        if (!number()) {
            return false;
        }
        f.value = std::string(s_.substr(start, i_ - start));
        return true;
    }

    // Any value, for the insides of arrays and objects.
    bool nested(int depth) {
        // Bounds the recursion so that deeply bracketed input cannot exhaust the stack. The
        // outermost value enters with depth 0, so depths 0 to 64 are accepted.
        if (depth > 64) {
            fail("nested too deep");
            return false;
        }
        skip_space();
        const char c = peek();
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++i_;
            skip_space();
            if (eat(close)) {
                return true;
            }
            for (;;) {
                skip_space();
                if (close == '}') {
                    std::string key;
                    if (peek() != '"' || !string(key)) {
                        fail("a key must be a string");
                        return false;
                    }
                    skip_space();
                    if (!eat(':')) {
                        fail("no ':' after a key");
                        return false;
                    }
                }
                if (!nested(depth + 1)) {
                    return false;
                }
                skip_space();
                if (eat(',')) {
                    continue;
                }
                if (eat(close)) {
                    return true;
                }
                fail(std::string("expected ',' or '") + close + "'");
                return false;
            }
        }
        // Only scalars get here, since brackets were handled above. value() therefore does not
        // call nested() again, which would start the depth from 0.
        json_field scratch;
        return value(scratch);
    }

    // Follows the JSON grammar by hand, because from_chars alone would take forms that JSON
    // forbids, such as "01" or "1.".
    bool number() {
        const std::size_t start = i_;
        eat('-');
        // A leading 0 ends the whole part, so in "01" the 1 is left over and the caller refuses
        // it.
        if (eat('0')) {
        } else if (peek() >= '1' && peek() <= '9') {
            while (peek() >= '0' && peek() <= '9') ++i_;
        } else {
            fail("not a value");
            return false;
        }
        if (eat('.')) {
            if (!(peek() >= '0' && peek() <= '9')) {
                fail("no digits after '.'");
                return false;
            }
            while (peek() >= '0' && peek() <= '9') ++i_;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++i_;
            if (!eat('+')) {
                eat('-');
            }
            if (!(peek() >= '0' && peek() <= '9')) {
                fail("no digits in the exponent");
                return false;
            }
            while (peek() >= '0' && peek() <= '9') ++i_;
        }
        // The grammar alone does not bound the size: 1e400 is well formed but does not fit a
        // double and is refused here.
        double v = 0;
        const auto r = std::from_chars(s_.data() + start, s_.data() + i_, v);
        if (r.ec != std::errc() || !std::isfinite(v)) {
            fail("number out of range");
            return false;
        }
        return true;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Needs exactly four hex digits of either case. At the end of the text peek() gives '\0',
    // which is no digit, so a short escape fails.
    bool hex4(std::uint32_t& out) {
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const int h = hex(peek());
            if (h < 0) {
                fail("bad \\u escape");
                return false;
            }
            out = out * 16U + static_cast<std::uint32_t>(h);
            ++i_;
        }
        return true;
    }

    // Writes the shortest form: 0xE9 becomes C3 A9. It does not test for surrogates, so the caller
    // has to rule them out first.
    static void append_utf8(std::string& out, std::uint32_t code) {
        if (code < 0x80U) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800U) {
            out.push_back(static_cast<char>(0xC0U | (code >> 6U)));
            out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
        } else if (code < 0x10000U) {
            out.push_back(static_cast<char>(0xE0U | (code >> 12U)));
            out.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
            out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
        } else {
            out.push_back(static_cast<char>(0xF0U | (code >> 18U)));
            out.push_back(static_cast<char>(0x80U | ((code >> 12U) & 0x3FU)));
            out.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
            out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
        }
    }

    // Call it only with the cursor on a quote, since the first character is skipped unseen.
    // Decoded text is appended to `out`, which may hold a partial string after a failure.
    bool string(std::string& out) {
        ++i_;  // the opening quote
        while (i_ < s_.size()) {
            const auto c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c < 0x20U) {
                fail("raw control character in a string");
                return false;
            }
            if (c == '\\') {
                ++i_;
                const char e = peek();
                // With a backslash as the last character this moves the cursor past the end, but e
                // is then '\0' and the default case fails, so nothing more is read.
                ++i_;
                switch (e) {
                    case '"': out.push_back('"'); break;
                    case '\\': out.push_back('\\'); break;
                    case '/': out.push_back('/'); break;
                    case 'b': out.push_back('\b'); break;
                    case 'f': out.push_back('\f'); break;
                    case 'n': out.push_back('\n'); break;
                    case 'r': out.push_back('\r'); break;
                    case 't': out.push_back('\t'); break;
                    case 'u': {
                        std::uint32_t code = 0;
                        if (!hex4(code)) {
                            return false;
                        }
                        if (code >= 0xD800U && code <= 0xDBFFU) {
                            std::uint32_t low = 0;
                            // A high surrogate must be followed at once by an escaped low one. If
                            // hex4 fails, its own reason stays.
                            if (!eat('\\') || !eat('u') || !hex4(low) || low < 0xDC00U || low > 0xDFFFU) {
                                fail("lone surrogate in a \\u escape");
                                return false;
                            }
                            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 +
                            // 0x200 = 0x1F600.
                            code = 0x10000U + ((code - 0xD800U) << 10U) + (low - 0xDC00U);
                        } else if (code >= 0xDC00U && code <= 0xDFFFU) {
                            fail("lone surrogate in a \\u escape");
                            return false;
                        }
                        append_utf8(out, code);
                        break;
                    }
                    default: fail("bad escape"); return false;
                }
                continue;
            }
            const std::size_t n = utf8_length(s_, i_);
            if (n == 0) {
                fail("invalid UTF-8 in a string");
                return false;
            }
            out.append(s_.substr(i_, n));
            i_ += n;
        }
        fail("unterminated string");
        return false;
    }

    std::string_view s_;
    std::string& why_;
    std::size_t i_ = 0;
};

}  // namespace

std::optional<std::vector<json_field>> parse_json_object(std::string_view line, std::string& why) {
    // Needed because fail() writes only into an empty reason; an old text would hide the new one.
    why.clear();
    return reader(line, why).top();
}

// An empty text is valid. Control characters pass here, though the string reader refuses them raw.
bool valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_length(text, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

}  // namespace salon::monkey
