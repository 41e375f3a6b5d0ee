// The particle descriptions, written as the property lists the engine reads (docs/particles.md).
#include "particles.hpp"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

struct colour4 {
    double r, g, b, a;
};

// Every key of the format, with the format's defaults.
struct effect {
    std::string_view texture;
    int max_particles = 100;
    double duration = -1;
    double emission_rate = 10;
    double life = 1, life_variance = 0;
    double angle = 90, angle_variance = 0;
    double speed = 0, speed_variance = 0;
    double gravity_x = 0, gravity_y = 0;
    double position_variance_x = 0, position_variance_y = 0;
    double start_size = 16, start_size_variance = 0;
    double end_size = -1, end_size_variance = 0;
    double start_spin = 0, start_spin_variance = 0, end_spin = 0, end_spin_variance = 0;
    colour4 start_color{1, 1, 1, 1}, start_color_variance{0, 0, 0, 0};
    colour4 end_color{1, 1, 1, 0}, end_color_variance{0, 0, 0, 0};
    bool blend_additive = false;
};

effect golden_dots() {
    effect e;
    e.texture = "particle_dot.png";
    e.max_particles = 140;
    e.emission_rate = 32;
    e.life = 4;
    e.life_variance = 1;
    e.angle_variance = 40;
    e.speed = 22;
    e.speed_variance = 10;
    e.gravity_y = 4;
    e.position_variance_x = 384;
    e.position_variance_y = 512;
    e.start_size = 16;
    e.start_size_variance = 7;
    e.end_size = 5;
    e.start_color = {1, 0.8, 0.2, 0.95};
    e.start_color_variance = {0, 0.08, 0.1, 0};
    e.end_color = {1, 0.9, 0.45, 0};
    return e;
}

effect shower_jet() {
    effect e;
    e.texture = "particle_drop.png";
    e.max_particles = 320;
    e.emission_rate = 200;
    e.life = 0.6;
    e.life_variance = 0.1;
    e.angle_variance = 9;
    e.speed = 320;
    e.speed_variance = 40;
    e.gravity_y = -300;
    e.position_variance_x = 12;
    e.position_variance_y = 4;
    e.start_size = 12;
    e.start_size_variance = 4;
    e.end_size = 8;
    e.start_color = {0.75, 0.9, 1, 0.95};
    e.start_color_variance = {0.05, 0.05, 0, 0.05};
    e.end_color = {0.6, 0.85, 1, 0.2};
    return e;
}

effect steam() {
    effect e;
    e.texture = "particle_puff.png";
    e.max_particles = 90;
    e.emission_rate = 28;
    e.life = 1.6;
    e.life_variance = 0.4;
    e.angle_variance = 16;
    e.speed = 70;
    e.speed_variance = 20;
    e.gravity_y = 12;
    e.position_variance_x = 8;
    e.position_variance_y = 8;
    e.start_size = 30;
    e.start_size_variance = 10;
    e.end_size = 96;
    e.end_size_variance = 20;
    e.start_spin_variance = 90;
    e.end_spin_variance = 180;
    e.start_color = {1, 1, 1, 0.7};
    e.end_color = {1, 1, 1, 0};
    return e;
}

effect shine_stars() {
    effect e;
    e.texture = "particle_sparkle.png";
    e.max_particles = 120;
    e.emission_rate = 60;
    e.life = 0.8;
    e.life_variance = 0.3;
    e.angle_variance = 180;
    e.speed = 60;
    e.speed_variance = 30;
    e.position_variance_x = 22;
    e.position_variance_y = 22;
    e.start_size = 28;
    e.start_size_variance = 10;
    e.end_size = 4;
    e.end_spin = 180;
    e.end_spin_variance = 90;
    e.start_color = {0.7, 0.7, 0.7, 1};
    e.start_color_variance = {0.3, 0.3, 0.3, 0};
    e.end_color = {0.7, 0.7, 0.7, 0};
    e.end_color_variance = {0.3, 0.3, 0.3, 0};
    e.blend_additive = true;
    return e;
}

effect progress_done() {
    effect e;
    e.texture = "particle_star.png";
    e.max_particles = 220;
    e.duration = 0.6;
    e.emission_rate = 340;
    e.life = 1.2;
    e.life_variance = 0.4;
    e.angle_variance = 180;
    e.speed = 300;
    e.speed_variance = 100;
    e.gravity_y = -200;
    e.position_variance_x = 10;
    e.position_variance_y = 10;
    e.start_size = 38;
    e.start_size_variance = 12;
    e.end_size = 10;
    e.start_spin_variance = 90;
    e.end_spin = 360;
    e.end_spin_variance = 180;
    e.start_color = {0.8, 0.6, 0.6, 1};
    e.start_color_variance = {0.2, 0.4, 0.4, 0};
    e.end_color = {1, 1, 1, 0};
    e.blend_additive = true;
    return e;
}

effect star_burst() {
    effect e;
    e.texture = "particle_star.png";
    e.max_particles = 60;
    e.duration = 0.5;
    e.emission_rate = 110;
    e.life = 0.7;
    e.life_variance = 0.2;
    e.angle_variance = 180;
    e.speed = 120;
    e.speed_variance = 40;
    e.position_variance_x = 12;
    e.position_variance_y = 12;
    e.start_size = 26;
    e.start_size_variance = 8;
    e.end_size = 6;
    e.end_spin = 180;
    e.end_spin_variance = 90;
    e.start_color = {1, 0.82, 0.45, 1};
    e.start_color_variance = {0, 0.15, 0.35, 0};
    e.end_color = {1, 0.7, 0.9, 0};
    e.blend_additive = true;
    return e;
}

effect fullscreen_stars() {
    effect e;
    e.texture = "particle_star.png";
    e.max_particles = 500;
    e.duration = 1.0;
    e.emission_rate = 320;
    e.life = 3;
    e.life_variance = 0.8;
    e.angle = 270;
    e.angle_variance = 30;
    e.speed = 60;
    e.speed_variance = 30;
    e.gravity_y = -60;
    e.position_variance_x = 384;
    e.position_variance_y = 512;
    e.start_size = 32;
    e.start_size_variance = 14;
    e.end_size = 14;
    e.start_spin_variance = 180;
    e.end_spin = 360;
    e.end_spin_variance = 180;
    e.start_color = {0.75, 0.75, 0.75, 1};
    e.start_color_variance = {0.25, 0.25, 0.25, 0};
    e.end_color = {1, 1, 1, 0};
    e.blend_additive = true;
    return e;
}

effect eyebrow_sparkle() {
    effect e;
    e.texture = "particle_sparkle.png";
    e.max_particles = 24;
    e.duration = 0.3;
    e.emission_rate = 70;
    e.life = 0.5;
    e.life_variance = 0.15;
    e.angle_variance = 180;
    e.speed = 50;
    e.speed_variance = 20;
    e.start_size = 22;
    e.start_size_variance = 6;
    e.end_size = 2;
    e.start_color = {1, 0.9, 1, 1};
    e.start_color_variance = {0, 0.1, 0, 0};
    e.end_color = {1, 0.8, 0.95, 0};
    e.blend_additive = true;
    return e;
}

class plist_writer {
public:
    plist_writer() { out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"; }
    void string(std::string_view key, std::string_view value) {
        open(key);
        out_ += "<string>";
        out_ += value;
        out_ += "</string>\n";
    }
    void integer(std::string_view key, int value) {
        open(key);
        out_ += "<integer>" + std::to_string(value) + "</integer>\n";
    }
    void real(std::string_view key, double value) {
        open(key);
        out_ += "<real>" + number(value) + "</real>\n";
    }
    void colour(std::string_view key, colour4 c) {
        open(key);
        out_ += "<array><real>" + number(c.r) + "</real><real>" + number(c.g) + "</real><real>" + number(c.b) +
                "</real><real>" + number(c.a) + "</real></array>\n";
    }
    void boolean(std::string_view key, bool value) {
        open(key);
        out_ += value ? "<true/>\n" : "<false/>\n";
    }
    std::string finish() { return out_ + "</dict>\n</plist>\n"; }

private:
    void open(std::string_view key) {
        out_ += "  <key>";
        out_ += key;
        out_ += "</key>";
    }
    static std::string number(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6g", v);
        return buf;
    }
    std::string out_;
};

std::string write(const effect& e) {
    plist_writer w;
    w.string("texture", e.texture);
    w.integer("max_particles", e.max_particles);
    w.real("duration", e.duration);
    w.real("emission_rate", e.emission_rate);
    w.real("life", e.life);
    w.real("life_variance", e.life_variance);
    w.real("angle", e.angle);
    w.real("angle_variance", e.angle_variance);
    w.real("speed", e.speed);
    w.real("speed_variance", e.speed_variance);
    w.real("gravity_x", e.gravity_x);
    w.real("gravity_y", e.gravity_y);
    w.real("position_variance_x", e.position_variance_x);
    w.real("position_variance_y", e.position_variance_y);
    w.real("start_size", e.start_size);
    w.real("start_size_variance", e.start_size_variance);
    w.real("end_size", e.end_size);
    w.real("end_size_variance", e.end_size_variance);
    w.real("start_spin", e.start_spin);
    w.real("start_spin_variance", e.start_spin_variance);
    w.real("end_spin", e.end_spin);
    w.real("end_spin_variance", e.end_spin_variance);
    w.colour("start_color", e.start_color);
    w.colour("start_color_variance", e.start_color_variance);
    w.colour("end_color", e.end_color);
    w.colour("end_color_variance", e.end_color_variance);
    w.boolean("blend_additive", e.blend_additive);
    return w.finish();
}

}  // namespace

std::string particle_description(art routine) {
    switch (routine) {
        case art::fx_golden_dots: return write(golden_dots());
        case art::fx_shower_jet: return write(shower_jet());
        case art::fx_steam: return write(steam());
        case art::fx_shine_stars: return write(shine_stars());
        case art::fx_progress_done: return write(progress_done());
        case art::fx_star_burst: return write(star_burst());
        case art::fx_fullscreen_stars: return write(fullscreen_stars());
        case art::fx_eyebrow_sparkle: return write(eyebrow_sparkle());
        default: throw std::invalid_argument("not a particle effect");
    }
}

}  // namespace assetgen
