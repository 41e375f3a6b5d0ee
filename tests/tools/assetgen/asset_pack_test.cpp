// The generated asset pack matches its manifest: every file is there and is what its row says
// (a PNG of the row's size, a particle description the engine can read, a real MP3), and the
// manifest holds every name the screens build.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/pack_picture.h"
#include "assetgen/languages.hpp"
#include "assetgen/manifest.hpp"

namespace {

using assetgen::asset_kind;
using assetgen::asset_row;
using assetgen::edge_rule;
using assetgen::sound_routine;

std::filesystem::path asset_dir() {
    const char* env = std::getenv("SALON_ASSET_DIR");
    return env != nullptr && *env != '\0' ? env : SALON_ASSET_DIR;
}

std::vector<unsigned char> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rows of one kind, each language's own files after the base ones.
std::vector<asset_row> rows_of(asset_kind kind) {
    std::vector<asset_row> out;
    std::vector<asset_row> rows = assetgen::manifest_rows();
    for (asset_row& row : assetgen::language_rows()) {
        rows.push_back(std::move(row));
    }
    for (asset_row& row : rows) {
        if (row.entry->kind == kind) {
            out.push_back(std::move(row));
        }
    }
    return out;
}

// ---------------------------------------------------------------- the manifest itself

TEST(manifest, holds_every_name_the_screens_build) {
    struct built {
        std::string_view format;
        int first, last;
    };
    // printf-style names with the numbers the screens put in, including the start and reset
    // numbers of the makeup layers (11: the face without the cosmetic)
    constexpr std::array<built, 28> formats{{
        {"Eye_Lance_Use (%d).png", 1, 10},
        {"Eye_Lash_Use (%d).png", 1, 11},
        {"Eye_Shadow_Use (%d).png", 1, 11},
        {"Lips_Use (%d).png", 1, 10},
        {"Blush_Use (%d).png", 1, 11},
        {"Eye_Brow_Use_(%d).png", 1, 10},
        {"Panel_Eye_Lance_Button (%d).png", 1, 10},
        {"Panel_Eye_Lash_Button (%d).png", 1, 10},
        {"Panel_Eye_Shadow_Button-(%d).png", 1, 10},
        {"Panel_Lips_Button (%d).png", 1, 10},
        {"Panel_Blush_Button (%d).png", 1, 10},
        {"Eye_Brow_Panal_Use_(%d).png", 1, 10},
        {"Lips_Button_use (%d).png", 1, 10},
        {"Eye_Shadow_Use_Button_(%d).png", 1, 10},
        {"Eye_Lash_Move_Button_(%d).png", 1, 10},
        {"Dress_Use (%d).png", 1, 10},
        {"Hair_Up_Use (%d).png", 1, 10},
        {"Necklace_Use (%d).png", 1, 10},
        {"Earing-Use (%d).png", 1, 10},
        {"Shoes_Use_(%d).png", 1, 10},
        {"Hair_Net_Use (%d).png", 1, 9},
        {"Flower_Use_(%d).png", 1, 4},
        {"Panel_Dress_Button (%d).png", 1, 10},
        {"Panel_Hair-Button (%d).png", 1, 10},
        {"Panel_Necklace_Button (%d).png", 1, 10},
        {"Panel_Earing-Button (%d).png", 1, 10},
        {"Panel_Hair_Net_Button (%d).png", 1, 9},
        {"Panal_Flower_(%d).png", 1, 4},
    }};
    // names spelt the way the game spells them
    constexpr std::array<std::string_view, 12> odd_spellings{
        "Tittle_01.png",     "DeressUp.png",           "More (1).png",     "Sretch_Mask.png",
        "Dirty_Mask123.png", "Pimpal_Remover_Use.png", "Steem_Button.png", "Towell_Use.png",
        "Shoap1.png",        "All Fall Down.mp3",      "ohono.mp3",        "becarefull.mp3"};

    std::set<std::string> names;
    for (const asset_row& row : assetgen::manifest_rows()) {
        EXPECT_TRUE(names.insert(row.name).second) << "listed twice: " << row.name;
    }
    for (const built& f : formats) {
        for (int n = f.first; n <= f.last; ++n) {
            EXPECT_TRUE(names.count(assetgen::format_name(f.format, n)))
                << "missing: " << assetgen::format_name(f.format, n);
        }
    }
    for (std::string_view name : odd_spellings) {
        EXPECT_TRUE(names.count(std::string(name))) << "missing: " << name;
    }
}

// A screen swaps a layer's image without changing its size, so every image of a numbered
// family, whichever line of the table it comes from, has the family's pixel size.
TEST(manifest, every_image_of_a_family_has_one_size) {
    std::map<std::string, const assetgen::asset_entry*> by_name;
    for (const asset_row& row : assetgen::manifest_rows()) {
        by_name[row.name] = row.entry;
    }
    for (const assetgen::asset_entry& e : assetgen::manifest_entries()) {
        if (e.name.find("%d") == std::string_view::npos) {
            continue;
        }
        for (int n = 0; n <= 20; ++n) {
            const auto it = by_name.find(assetgen::format_name(e.name, n));
            if (it == by_name.end()) {
                continue;
            }
            EXPECT_EQ(it->second->width, e.width) << it->first;
            EXPECT_EQ(it->second->height, e.height) << it->first;
        }
    }
}

// ---------------------------------------------------------------- images

// The painter stores a picture on a palette, or as 8-bit RGBA where a palette would lose too much.
TEST(pack, every_image_is_a_palette_or_rgba_png_of_its_rows_size_and_shows_something) {
    for (const asset_row& row : rows_of(asset_kind::image)) {
        SCOPED_TRACE(assetgen::pack_path(row));
        const std::vector<unsigned char> bytes = read_file(asset_dir() / assetgen::pack_path(row));
        ASSERT_FALSE(bytes.empty()) << "missing or empty";
        salon::testing::pack_picture picture;
        std::string error;
        ASSERT_TRUE(salon::testing::read_pack_picture(bytes, picture, error)) << error;
        EXPECT_TRUE(picture.palette_file || picture.rgba_file);
        EXPECT_EQ(picture.width, row.entry->width);
        EXPECT_EQ(picture.height, row.entry->height);
        const std::vector<unsigned char>& pixels = picture.rgba;
        std::size_t seen = 0;
        for (std::size_t i = 3; i < pixels.size(); i += 4) {
            seen += pixels[i] != 0 ? 1 : 0;
        }
        // a drawing that lands off its canvas leaves it blank; only the "no cosmetic" images are
        if (row.entry->draw == nullptr) {
            EXPECT_EQ(seen, 0u) << "should be blank";
        } else {
            const std::size_t total = pixels.size() / 4;
            EXPECT_GT(seen, std::max<std::size_t>(16, total / 1000)) << "almost blank";
        }
    }
}

// Each image stores only the box around what it shows, with one transparent pixel around it where
// the picture has room (a blank one a single pixel); a picture with nothing transparent is stored
// whole, with no trIM chunk.
TEST(pack, every_image_stores_just_its_visible_box) {
    int trimmed = 0;
    for (const asset_row& row : rows_of(asset_kind::image)) {
        SCOPED_TRACE(assetgen::pack_path(row));
        salon::testing::pack_picture picture;
        std::string error;
        ASSERT_TRUE(
            salon::testing::read_pack_picture(read_file(asset_dir() / assetgen::pack_path(row)), picture, error))
            << error;
        int x0 = picture.width;
        int y0 = picture.height;
        int x1 = -1;
        int y1 = -1;
        bool opaque = true;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const unsigned char a =
                    picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + x) * 4 + 3];
                opaque = opaque && a == 255;
                if (a != 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        }
        int want_w = 1;
        int want_h = 1;
        if (x1 >= 0) {
            want_w = std::min(x1 + 1, picture.width - 1) - std::max(x0 - 1, 0) + 1;
            want_h = std::min(y1 + 1, picture.height - 1) - std::max(y0 - 1, 0) + 1;
        }
        EXPECT_EQ(picture.stored_width, want_w);
        EXPECT_EQ(picture.stored_height, want_h);
        EXPECT_EQ(picture.trimmed, want_w != picture.width || want_h != picture.height);
        if (opaque) {
            EXPECT_FALSE(picture.trimmed) << "an opaque picture is stored whole";
        }
        trimmed += picture.trimmed ? 1 : 0;
    }
    EXPECT_GT(trimmed, 0);
}

// How many pixels of image `name` of the pack are drawn (alpha above 24) within `margin` px of
// its edge; -1 if it cannot be read.
int drawn_near_edge(const std::string& name, int margin_divisor, int least_margin) {
    salon::testing::pack_picture picture;
    std::string error;
    if (!salon::testing::read_pack_picture(read_file(asset_dir() / name), picture, error)) {
        return -1;
    }
    const std::vector<unsigned char>& pixels = picture.rgba;
    const int w = picture.width;
    const int h = picture.height;
    const int margin = std::max(least_margin, margin_divisor > 0 ? std::min(w, h) / margin_divisor : 0);
    int drawn = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool near_edge = x < margin || y < margin || x >= w - margin || y >= h - margin;
            if (near_edge && pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4 + 3] > 24) {
                ++drawn;
            }
        }
    }
    return drawn;
}

// The screens place buttons against the screen's edges and beside each other (the loading
// screen's Play and More end 1 px from its right edge): every button of the kit leaves a margin
// free inside its image, so none touches an edge or a neighbour.
TEST(pack, buttons_keep_clear_of_their_image_edges) {
    int checked = 0;
    for (const asset_row& row : rows_of(asset_kind::image)) {
        if (row.entry->edges != edge_rule::margin) {
            continue;
        }
        SCOPED_TRACE(assetgen::pack_path(row));
        EXPECT_EQ(drawn_near_edge(assetgen::pack_path(row), 25, 3), 0)
            << "pixels drawn in the margin of the image's edge";
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

// The doll and what she wears are drawn in the screen's space and cut to their images: a hair
// style, an earring or a hem that reaches past its image's edge would show cut off on the doll.
TEST(pack, the_doll_and_her_clothes_lie_inside_their_images) {
    int checked = 0;
    for (const asset_row& row : rows_of(asset_kind::image)) {
        if (row.entry->edges != edge_rule::inside) {
            continue;
        }
        SCOPED_TRACE(row.name);
        EXPECT_EQ(drawn_near_edge(row.name, 0, 1), 0) << "pixels drawn on the image's outermost row or column";
        ++checked;
    }
    EXPECT_EQ(checked, 1 + 10 + 10 + 10 + 10 + 10 + 9 + 4);
}

// ---------------------------------------------------------------- particle descriptions

TEST(pack, particle_descriptions_use_only_known_keys_and_textures_of_the_pack) {
    enum class type { real, integer, string, boolean, colour };
    const std::map<std::string, type> keys{{"texture", type::string},
                                           {"max_particles", type::integer},
                                           {"duration", type::real},
                                           {"emission_rate", type::real},
                                           {"life", type::real},
                                           {"life_variance", type::real},
                                           {"angle", type::real},
                                           {"angle_variance", type::real},
                                           {"speed", type::real},
                                           {"speed_variance", type::real},
                                           {"gravity_x", type::real},
                                           {"gravity_y", type::real},
                                           {"position_variance_x", type::real},
                                           {"position_variance_y", type::real},
                                           {"start_size", type::real},
                                           {"start_size_variance", type::real},
                                           {"end_size", type::real},
                                           {"end_size_variance", type::real},
                                           {"start_spin", type::real},
                                           {"start_spin_variance", type::real},
                                           {"end_spin", type::real},
                                           {"end_spin_variance", type::real},
                                           {"start_color", type::colour},
                                           {"start_color_variance", type::colour},
                                           {"end_color", type::colour},
                                           {"end_color_variance", type::colour},
                                           {"blend_additive", type::boolean}};
    std::set<std::string> images;
    for (const asset_row& row : rows_of(asset_kind::image)) {
        images.insert(row.name);
    }

    for (const asset_row& row : rows_of(asset_kind::particles)) {
        SCOPED_TRACE(row.name);
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile((asset_dir() / row.name).c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* dict =
            doc.FirstChildElement("plist") ? doc.FirstChildElement("plist")->FirstChildElement("dict") : nullptr;
        ASSERT_NE(dict, nullptr) << "no <plist><dict>";
        std::map<std::string, const tinyxml2::XMLElement*> values;
        for (const tinyxml2::XMLElement* key = dict->FirstChildElement(); key != nullptr;
             key = key->NextSiblingElement()) {
            ASSERT_STREQ(key->Name(), "key");
            const tinyxml2::XMLElement* value = key->NextSiblingElement();
            ASSERT_NE(value, nullptr) << "key without value: " << key->GetText();
            const std::string name = key->GetText() ? key->GetText() : "";
            const auto known = keys.find(name);
            // an unknown or misspelt key is silently ignored by the engine: the effect would fall back
            // to a default
            ASSERT_TRUE(known != keys.end()) << "unknown key " << name;
            const std::string_view tag = value->Name();
            switch (known->second) {
                case type::real: EXPECT_EQ(tag, "real") << name; break;
                case type::integer: EXPECT_EQ(tag, "integer") << name; break;
                case type::string: EXPECT_EQ(tag, "string") << name; break;
                case type::boolean: EXPECT_TRUE(tag == "true" || tag == "false") << name; break;
                case type::colour: {
                    EXPECT_EQ(tag, "array") << name;
                    int count = 0;
                    for (const tinyxml2::XMLElement* c = value->FirstChildElement("real"); c != nullptr;
                         c = c->NextSiblingElement("real")) {
                        EXPECT_GE(c->DoubleText(-1), 0.0) << name;
                        EXPECT_LE(c->DoubleText(2), 1.0) << name;
                        ++count;
                    }
                    EXPECT_EQ(count, 4) << name;
                    break;
                }
            }
            values[name] = value;
            key = value;
        }
        ASSERT_TRUE(values.count("texture"));
        const char* texture = values["texture"]->GetText();
        EXPECT_TRUE(texture != nullptr && images.count(texture)) << "texture not in the pack";
        ASSERT_TRUE(values.count("duration"));
        const double duration = values["duration"]->DoubleText(0);
        EXPECT_TRUE(duration == -1 || duration > 0) << "duration " << duration;
        ASSERT_TRUE(values.count("max_particles"));
        const int max_particles = values["max_particles"]->IntText(0);
        EXPECT_TRUE(max_particles >= 1 && max_particles <= 10000) << max_particles;
    }
}

// ---------------------------------------------------------------- sounds

struct mpeg_frame {
    std::size_t length = 0;  // bytes
    int samples = 0;
    int rate = 0;
};

// The MPEG audio layer III frame whose header starts at p, or a zero length when there is none.
mpeg_frame frame_at(const unsigned char* p, std::size_t left) {
    if (left < 4 || p[0] != 0xff || (p[1] & 0xe0) != 0xe0) {
        return {};
    }
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1
    const int layer = (p[1] >> 1) & 3;    // 1: layer III
    const int bitrate_index = p[2] >> 4;
    const int rate_index = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3) {
        return {};
    }
    constexpr int mpeg1_kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    constexpr int mpeg2_kbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    constexpr int mpeg1_rates[] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int kbps = (mpeg1 ? mpeg1_kbps : mpeg2_kbps)[bitrate_index];
    const int rate = mpeg1_rates[rate_index] / (mpeg1 ? 1 : (version == 2 ? 2 : 4));
    const int padding = (p[2] >> 1) & 1;
    const int samples = mpeg1 ? 1152 : 576;
    const auto length = static_cast<std::size_t>(samples / 8 * kbps * 1000 / rate + padding);
    return {length, samples, rate};
}

TEST(pack, every_sound_is_an_mp3_made_of_whole_frames_as_long_as_its_row_says) {
    for (const asset_row& row : rows_of(asset_kind::sound)) {
        SCOPED_TRACE(assetgen::pack_path(row));
        const std::vector<unsigned char> bytes = read_file(asset_dir() / assetgen::pack_path(row));
        ASSERT_GT(bytes.size(), 1000u) << "missing or too short";
        std::size_t at = 0;
        if (std::memcmp(bytes.data(), "ID3", 3) == 0) {  // skip an ID3v2 tag
            at = 10 +
                 ((bytes[6] & 0x7fu) << 21 | (bytes[7] & 0x7fu) << 14 | (bytes[8] & 0x7fu) << 7 | (bytes[9] & 0x7fu));
        }
        double seconds = 0;
        int frames = 0;
        while (at < bytes.size()) {
            if (bytes.size() - at == 128 && std::memcmp(&bytes[at], "TAG", 3) == 0) {
                break;  // ID3v1 tag at the end
            }
            const mpeg_frame f = frame_at(&bytes[at], bytes.size() - at);
            ASSERT_GT(f.length, 0u) << "no frame header at byte " << at << " after " << frames << " frames";
            ASSERT_LE(at + f.length, bytes.size()) << "last frame cut short";
            seconds += static_cast<double>(f.samples) / f.rate;
            at += f.length;
            ++frames;
        }
        EXPECT_GE(seconds, std::max(row.entry->seconds, 0.1));
        if (row.entry->sound == sound_routine::music_loop) {
            EXPECT_GE(seconds, 60.0);
            EXPECT_LE(seconds, 120.5);
        } else {
            EXPECT_LE(seconds, 5.0) << "an effect or voice line should be short";
        }
    }
}

}  // namespace
