#pragma once

#include <engine/node.h>

#include <memory>

namespace engine {

class sprite;

// Shows a part of a sprite that grows with its percentage.
class progress_bar : public node {
public:
    enum class bar_type { bar };

    static std::unique_ptr<progress_bar> create(director& dir, std::unique_ptr<sprite> shown);

    progress_bar(director& dir, std::unique_ptr<sprite> shown);
    ~progress_bar() override;

    node_kind kind() const override { return node_kind::progress; }

    const sprite& shown_sprite() const { return *sprite_; }

    bar_type type() const { return type_; }
    void set_type(bar_type t) { type_ = t; }

    // Where the bar grows from, in fractions of the size: (0, 0) bottom left; default (0.5, 0.5).
    point midpoint() const { return midpoint_; }
    void set_midpoint(point m) { midpoint_ = m; }

    // How much each axis follows the percentage: (1, 0) grows the width only; default (1, 1).
    point bar_change_rate() const { return change_rate_; }
    void set_bar_change_rate(point r) { change_rate_ = r; }

    // 0 to 100; values outside are clamped.
    float percentage() const { return percentage_; }
    void set_percentage(float p);

    // The part of the content rectangle shown now, in content coordinates.
    rect shown_rect() const;

private:
    std::unique_ptr<sprite> sprite_;
    bar_type type_ = bar_type::bar;
    point midpoint_{0.5F, 0.5F};
    point change_rate_{1.0F, 1.0F};
    float percentage_ = 0.0F;
};

}  // namespace engine
