#pragma once

// A strict reader for one line of JSON text holding an object, as the trace and the dump write them:
// the top-level fields in order, each with its kind and its value (strings unescaped). Used to hold
// the driver's output to its contract; nlohmann's JSON library does the reading.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace salon::monkey {

enum class json_kind { string, number, boolean, null, array, object };

struct json_field {
    std::string key;
    json_kind kind = json_kind::null;
    std::string value;  // a string unescaped; anything else written out again, compactly (an integer as
                        // digits only, a fraction with its point or exponent)
};

// The fields of `line`, which must be exactly one JSON object (RFC 8259: no trailing text, no
// duplicate keys at the top, strings of valid UTF-8 without raw control characters). On error
// returns nothing and says why in `why`.
std::optional<std::vector<json_field>> parse_json_object(std::string_view line, std::string& why);

// True when `text` is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool valid_utf8(std::string_view text);

}  // namespace salon::monkey
