#include "json_line.h"

#include <nlohmann/json.hpp>

#include <set>
#include <utility>

namespace salon::monkey {

namespace {

using ordered = nlohmann::ordered_json;

json_kind kind_of(const ordered& v) {
    switch (v.type()) {
        case ordered::value_t::string: return json_kind::string;
        case ordered::value_t::boolean: return json_kind::boolean;
        case ordered::value_t::number_integer:
        case ordered::value_t::number_unsigned:
        case ordered::value_t::number_float: return json_kind::number;
        case ordered::value_t::array: return json_kind::array;
        case ordered::value_t::object: return json_kind::object;
        default: return json_kind::null;
    }
}

}  // namespace

std::optional<std::vector<json_field>> parse_json_object(std::string_view line, std::string& why) {
    // The library reads RFC 8259 strictly (no trailing text, strings of valid UTF-8 without raw
    // control characters, no lone surrogates, no number beyond a double); what it lets through, a
    // key said twice at the top (one of the two would be lost), is refused here as it goes by.
    std::set<std::string, std::less<>> keys;
    std::string fault;
    const ordered::parser_callback_t check = [&](int depth, ordered::parse_event_t event, ordered& parsed) {
        if (event == ordered::parse_event_t::key && depth == 1 && !keys.insert(parsed.get<std::string>()).second) {
            fault = "the key \"" + parsed.get<std::string>() + "\" twice";
        }
        return true;
    };
    ordered doc;
    try {
        doc = ordered::parse(line.begin(), line.end(), check);
    } catch (const ordered::exception& e) {
        why = e.what();
        return std::nullopt;
    }
    if (!fault.empty()) {
        why = std::move(fault);
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    std::vector<json_field> fields;
    fields.reserve(doc.size());
    for (const auto& [key, value] : doc.items()) {
        json_field f{.key = key, .kind = kind_of(value), .value = {}};
        f.value = value.is_string() ? value.get<std::string>() : value.dump();
        fields.push_back(std::move(f));
    }
    return fields;
}

bool valid_utf8(std::string_view text) {
    // Writing a string checks it: the library refuses overlong forms, surrogates and anything above
    // U+10FFFF.
    try {
        static_cast<void>(ordered(std::string(text)).dump());
        return true;
    } catch (const ordered::type_error&) {
        return false;
    }
}

}  // namespace salon::monkey
