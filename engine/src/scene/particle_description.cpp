/*
 * Reads and writes particle descriptions as a plist: a dict in which each key element is followed
 * by its value. Writer and parser share the two key tables, so both cover the same real and colour
 * fields. Parsing fills a local description and copies it to the caller only when everything was
 * accepted; a malformed value fails the whole file, while certain out-of-range numbers are
 * corrected with a note.
 */
#include <engine/particles.h>

#include "c_locale.h"

#include <engine/format.h>

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace engine {

namespace {

// A number that the element's text holds whole (surrounding blanks allowed): "22abc" is no number.
bool read_number(const tinyxml2::XMLElement* value, double& out) {
    const std::string_view tag = value->Name();
    // The two number tags are interchangeable, so a real field may be written as an integer.
    if (tag != "real" && tag != "integer") {
        return false;
    }
    const char* text = value->GetText();
    if (text == nullptr) {
        return false;
    }
    char* end = nullptr;
    const double v = strtod_l(text, &end, c_locale());  // a '.' under every process locale
    // Nothing was consumed, so the text holds no number at all.
    if (end == text) {
        return false;
    }
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') {
        ++end;
    }
    // "nan" and "inf" read as numbers, but no value of a description may be one of them.
    if (*end != '\0' || !std::isfinite(v)) {
        return false;
    }
    // Written only on success; a refused value leaves the caller's number as it was.
    out = v;
    return true;
}

bool read_real(const tinyxml2::XMLElement* value, float& out) {
    double v = 0;
    // The range is checked before the cast, because converting a double too large for a float is
    // undefined. 1e39 is a fine double and is refused here.
    if (!read_number(value, v) || std::abs(v) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool read_color(const tinyxml2::XMLElement* value, color4& out) {
    if (std::string_view(value->Name()) != "array") {
        return false;
    }
    float channels[4] = {0, 0, 0, 0};
    int n = 0;
    for (auto* e = value->FirstChildElement(); e != nullptr; e = e->NextSiblingElement(), ++n) {
        // The count is tested before the index is used, so a fifth element is refused without
        // writing past channels.
        if (n == 4 || !read_real(e, channels[n])) {
            return false;  // exactly four channels, each a number
        }
    }
    if (n != 4) {
        return false;
    }
    // Assigned in one go once all four channels are read, so a bad colour never leaves a
    // half-changed one.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Pairs a key with the field it fills, as a pointer to member, so one loop or lookup serves every
// real field.
struct real_key {
    std::string_view key;
    float particle_description::*member;
};

// The writer emits the keys in this order, while the parser accepts them in any order. An entry
// added here is both written and read.
constexpr real_key real_keys[] = {
    {"duration", &particle_description::duration},
    {"emission_rate", &particle_description::emission_rate},
    {"life", &particle_description::life},
    {"life_variance", &particle_description::life_variance},
    {"angle", &particle_description::angle},
    {"angle_variance", &particle_description::angle_variance},
    {"speed", &particle_description::speed},
    {"speed_variance", &particle_description::speed_variance},
    {"gravity_x", &particle_description::gravity_x},
    {"gravity_y", &particle_description::gravity_y},
    {"position_variance_x", &particle_description::position_variance_x},
    {"position_variance_y", &particle_description::position_variance_y},
    {"start_size", &particle_description::start_size},
    {"start_size_variance", &particle_description::start_size_variance},
    {"end_size", &particle_description::end_size},
    {"end_size_variance", &particle_description::end_size_variance},
    {"start_spin", &particle_description::start_spin},
    {"start_spin_variance", &particle_description::start_spin_variance},
    {"end_spin", &particle_description::end_spin},
    {"end_spin_variance", &particle_description::end_spin_variance},
};

struct color_key {
    std::string_view key;
    color4 particle_description::*member;
};

// The same arrangement for colours, whose values are arrays of four numbers: r, g, b, a.
constexpr color_key color_keys[] = {
    {"start_color", &particle_description::start_color},
    {"start_color_variance", &particle_description::start_color_variance},
    {"end_color", &particle_description::end_color},
    {"end_color_variance", &particle_description::end_color_variance},
};

// Six significant digits hide the noise of widening a float: 0.1F is written as 0.1 and not as
// 0.100000001490116.
std::string number_text(double v) { return format("%.6g", v); }

// Spells out whole numbers, so 2500000 does not become 2.5e+06 in a message; from 1e15 up the
// short form avoids hundreds of digits.
std::string whole_text(double v) { return std::abs(v) < 1e15 ? format("%.0f", v) : format("%.6g", v); }

// The range of max_particles.
constexpr double min_particles = 1;
constexpr double max_particles = 10000;

}  // namespace

std::string write_particle_description(const particle_description& d) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    auto key = [&out](std::string_view name) {
        out += "  <key>";
        out += name;
        out += "</key>";
    };
    key("texture");
    out += "<string>" + d.texture + "</string>\n";
    key("max_particles");
    out += "<integer>" + std::to_string(d.max_particles) + "</integer>\n";
    for (const auto& r : real_keys) {
        key(r.key);
        out += "<real>" + number_text(static_cast<double>(d.*(r.member))) + "</real>\n";
    }
    for (const auto& c : color_keys) {
        const color4& v = d.*(c.member);
        key(c.key);
        out += "<array><real>" + number_text(v.r) + "</real><real>" + number_text(v.g) + "</real><real>" +
               number_text(v.b) + "</real><real>" + number_text(v.a) + "</real></array>\n";
    }
    key("blend_additive");
    out += d.blend_additive ? "<true/>\n" : "<false/>\n";
    return out + "</dict>\n</plist>\n";
}

// On success out holds the new description and error is not touched; on failure error says why and
// out is not touched. notes may be null, and the corrections are then made silently.
bool parse_particle_description(std::string_view text, particle_description& out, std::string& error,
                                std::vector<std::string>* notes) {
    auto note = [notes](std::string line) {
        if (notes != nullptr) {
            notes->push_back(std::move(line));
        }
    };
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not XML: ") + doc.ErrorStr();
        return false;
    }
    const auto* plist = doc.FirstChildElement("plist");
    const auto* dict = plist != nullptr ? plist->FirstChildElement("dict") : nullptr;
    if (dict == nullptr) {
        error = "no <plist><dict>";
        return false;
    }
    // Starts from the default values, which stay for any key the file leaves out.
    particle_description d;
    for (const auto* key = dict->FirstChildElement("key"); key != nullptr; key = key->NextSiblingElement("key")) {
        // The value is whatever element comes next. If a known key has lost its value, the
        // following key element is taken for it, and its tag then fails the type check.
        const auto* value = key->NextSiblingElement();
        const char* key_text = key->GetText();
        if (value == nullptr || key_text == nullptr) {
            continue;
        }
        const std::string_view name = key_text;
        // Stays true for a key that no branch below knows, so unknown keys are skipped without an
        // error.
        bool ok = true;
        const std::string_view tag = value->Name();
        if (name == "texture") {
            const char* s = value->GetText();
            ok = tag == "string";
            // An empty string element has no text, and gives an empty texture name.
            d.texture = s != nullptr ? s : "";
        } else if (name == "max_particles") {
            double v = 0;
            // 22.0 passes and 22.5 is refused.
            ok = read_number(value, v) && std::floor(v) == v;  // a count is a whole number
            if (ok && (v < min_particles || v > max_particles)) {
                const double kept = std::clamp(v, min_particles, max_particles);
                note("max_particles " + whole_text(v) + " is out of range, using " + whole_text(kept));
                // Out of range is no failure: 20000 becomes 10000 and 0 becomes 1, each with a
                // note.
                v = kept;
            }
            d.max_particles = ok ? static_cast<int>(v) : d.max_particles;  // in range before the cast
        } else if (name == "blend_additive") {
            ok = tag == "true" || tag == "false";
            // The tag itself is the value, as true and false elements carry no text.
            d.blend_additive = tag == "true";
        } else if (auto r = std::find_if(std::begin(real_keys), std::end(real_keys),
                                         [&](const real_key& k) { return k.key == name; });
                   r != std::end(real_keys)) {
            ok = read_real(value, d.*(r->member));
        } else if (auto c = std::find_if(std::begin(color_keys), std::end(color_keys),
                                         [&](const color_key& k) { return k.key == name; });
                   c != std::end(color_keys)) {
            ok = read_color(value, d.*(c->member));
        }
        if (!ok) {
            error = "bad value for key " + std::string(name);
            return false;
        }
    }
    // Checked after the loop, so when a key appears twice only its last value is judged. A life of
    // -2 becomes 0 with a note; negative values in the other real fields are kept as they are.
    for (float particle_description::*m : {&particle_description::emission_rate, &particle_description::life}) {
        if (d.*m < 0.0F) {
            note(std::string(m == &particle_description::life ? "life " : "emission_rate ") + number_text(d.*m) +
                 " is below 0, using 0");
            d.*m = 0.0F;
        }
    }
    out = d;
    return true;
}

}  // namespace engine
