#pragma once

#include "common/screen.h"
#include "common/screens.h"

#include <engine/particles.h>

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace salon::makeover {
enum class tool_id : int;
enum class leave_step;
struct tool_row;
}  // namespace salon::makeover

// The spa makeover: the girl's face is cleaned and treated with eleven tools taken from a five-page
// panel and dragged over it with the same finger. The tools are rows of one table (tools.h); the
// pages another (panel.h).
class makeover_section : public salon::screen<makeover_section> {
public:
    using screen::screen;

    bool init() override { return init_with(&makeover_section::init_helper2); }
    std::string_view class_name() const override { return salon::row_of(salon::screen_id::makeover).class_name; }
    std::vector<std::pair<std::string_view, int>> state() const override;

    // Builds the screen: the face, the panel's first page, the tools parked off-screen (layout.cpp).
    bool init_helper2();

    // The screen's own buttons, the bandage lift and the cucumber lift.
    void on_touches_began(const engine::touch_set& touches) override;
    // The tool in the hand follows the finger that holds it and works on the face.
    void on_touches_moved(const engine::touch_set& touches) override;
    // Back to the section hub.
    void on_back_key() override;

    // --- the panel (panel.cpp) ---------------------------------------------------------------------
    void next_method(engine::menu_item& sender);
    void prev_method(engine::menu_item& sender);
    void next_scroll_method(float dt);
    void prev_scroll_method(float dt);
    void allbutton_enabled();
    void allbutton_desabled();

    // --- the tools (tools.cpp) ---------------------------------------------------------------------
    void shoap_method(engine::menu_item& sender);
    void towel_method(engine::menu_item& sender);
    void shower_method(engine::menu_item& sender);
    void steem_method(engine::menu_item& sender);
    void blekets_method(engine::menu_item& sender);
    void hairremover_method(engine::menu_item& sender);
    void pimpleremover_method(engine::menu_item& sender);
    void facial_method(engine::menu_item& sender);
    void green_shower_method(engine::menu_item& sender);
    void cucumberButton_Method(engine::menu_item& sender);
    void lotion_method(engine::menu_item& sender);
    // Ends the use of the tool that was released: its flag, its sprite, its button, every button.
    void button_change_method(float dt);

    // --- what the tools do to the face on a move (effects.cpp) ---------------------------------------
    void lather_bubbles();
    void dry_drops();
    void rinse_bubbles();
    void squeeze_pimples();
    void pluck_hairs();
    void paint_mask();
    void wash_mask();
    void lay_cucumbers();

    // A burst of "progressDoneParticles.plist" at the centre of the screen: a step is done.
    void give_reward();

    engine::sprite* background_sprite = nullptr;
    engine::sprite* more_button = nullptr;
    engine::sprite* next_section_button = nullptr;
    engine::sprite* back_button = nullptr;

    engine::sprite* character_sprite = nullptr;
    engine::sprite* head_towel_sprite = nullptr;
    engine::sprite* lips_layer = nullptr;
    engine::sprite* eye_layer = nullptr;
    engine::sprite* eyeball_layer = nullptr;
    engine::sprite* eyebrow_layer = nullptr;
    engine::sprite* closed_eyes_layer = nullptr;

    std::array<engine::sprite*, 6> pimples{};
    std::array<engine::sprite*, 30> hairs{};
    engine::sprite* dirt_mask = nullptr;
    engine::sprite* blackheads_layer = nullptr;
    engine::sprite* applied_bandage = nullptr;
    std::array<engine::sprite*, 10> water_drops{};
    engine::sprite* stretch_layer = nullptr;
    engine::sprite* green_mask = nullptr;
    std::array<engine::sprite*, 24> bubbles{};

    engine::sprite* tool_panel_sprite = nullptr;
    engine::menu_item* panel_next_item = nullptr;
    engine::menu_item* panel_back_item = nullptr;
    engine::menu* panel_next_menu = nullptr;
    engine::menu* panel_back_menu = nullptr;

    engine::menu_item* soap_item = nullptr;
    engine::menu* soap_menu = nullptr;
    engine::menu_item* towel_item = nullptr;
    engine::menu* towel_menu = nullptr;
    engine::menu_item* shower_item = nullptr;
    engine::menu* shower_menu = nullptr;
    engine::menu_item* steam_item = nullptr;
    engine::menu* steam_menu = nullptr;
    engine::menu_item* bandage_item = nullptr;
    engine::menu* bandage_menu = nullptr;
    engine::menu_item* hair_remover_item = nullptr;
    engine::menu* hair_remover_menu = nullptr;
    engine::menu_item* pimple_remover_item = nullptr;
    engine::menu* pimple_remover_menu = nullptr;
    engine::menu_item* mask_item = nullptr;
    engine::menu* mask_menu = nullptr;
    engine::menu_item* green_shower_item = nullptr;
    engine::menu* green_shower_menu = nullptr;
    engine::menu_item* cucumber_item = nullptr;
    engine::menu* cucumber_menu = nullptr;
    engine::menu_item* lotion_item = nullptr;
    engine::menu* lotion_menu = nullptr;

    engine::sprite* sponge_tool = nullptr;
    engine::sprite* towel_tool = nullptr;
    engine::sprite* shower_tool = nullptr;
    engine::sprite* steam_tool = nullptr;
    engine::sprite* bandage_tool = nullptr;
    engine::sprite* hair_remover_tool = nullptr;
    engine::sprite* pimple_remover_tool = nullptr;
    engine::sprite* mask_brush = nullptr;
    engine::sprite* green_shower_tool = nullptr;
    engine::sprite* cucumber_tool = nullptr;
    engine::sprite* lotion_brush = nullptr;

    engine::sprite* shower_probe = nullptr;
    engine::sprite* hair_remover_probe = nullptr;
    engine::sprite* pimple_remover_probe = nullptr;
    engine::particle_system* shower_particles = nullptr;
    engine::particle_system* steam_particles = nullptr;
    engine::particle_system* lotion_sparkles = nullptr;
    engine::sprite* eye_cucumbers = nullptr;

    // Tool-panel page shown, 1 to 5.
    int panel_page = 0;
    // 1 while that tool is in use, from its button until it is put back.
    int soap_armed = 0;
    int towel_armed = 0;
    int shower_armed = 0;
    int steam_armed = 0;
    int bandage_armed = 0;
    int hair_remover_armed = 0;
    int pimple_remover_armed = 0;
    int mask_armed = 0;
    int green_shower_armed = 0;
    int lotion_armed = 0;
    // 0: cucumber not in use; 1: the slice is held; 2: the slice was laid on the eyes.
    int cucumber_state = 0;
    // 1: no cucumbers on the eyes; 2: cucumbers lie on the eyes.
    int eyes_covered = 0;
    // Set the first time the shower rinses a bubble away; the towel dries drops only after that.
    int bubbles_rinsed = 0;
    // Set when the bandage is put on the face.
    int bandage_applied = 0;

protected:
    // The release step of the tool in the hand, when the finger that holds it lifts or is cancelled.
    void touch_released(const engine::touch_set& touches) override;
    // Stops the shower's looping water if it still runs when the screen goes.
    void on_exit() override;

private:
    void build_face();
    void build_panel();
    void build_tools();

    // The layout helpers: a face layer at the character's point, an array of sprites, a tool button at its page's
    // place, a tool sprite parked off-screen, a particle system at a window position.
    engine::sprite* add_face_layer(std::string name, const char* image);
    template <std::size_t N>
    void add_sprites(std::array<engine::sprite*, N>& out, std::string_view name, const char* image,
                     const std::array<engine::point, N>& at);
    void add_tool_button(salon::makeover::tool_id id);
    engine::sprite* add_tool_sprite(salon::makeover::tool_id id, double x, double y, int z = 0);
    engine::particle_system* add_particles(std::string name, const char* file, engine::point at, float rotation);

    void take_tool(salon::makeover::tool_id id);
    void move_tool(const salon::makeover::tool_row& row);
    void release_tool(const salon::makeover::tool_row& row);
    void put_back(const salon::makeover::tool_row& row);
    bool reward_earned(const salon::makeover::tool_row& row) const;
    // Shows all ten drops when the shower's probe is over the closed eyes, that is on the face.
    void wet_face();
    void apply_bandage();
    void close_eyes(bool closed);

    // Stops the looping shower before the scene goes, clicks if asked, then changes screen.
    void leave_to(salon::screen_id id, bool click);

    // One page forward (+1) or back (-1): the slides, the arrows' lock and the snap after them.
    void turn_page(int step);
    void leave_page(salon::makeover::leave_step what);
    // Every tool button to its slot if it belongs to the page shown, else to `others_x`.
    void snap_buttons(float others_x);
    // Enables Next and Back unless a tool is in use.
    void unlock_arrows();
    bool tool_in_use() const;

    // The touch of `touches` that holds the tool in the hand: the holder's, or the first one while the
    // tool has no holder yet; null when the holder is not in the set.
    const engine::touch* holding_touch(const engine::touch_set& touches) const;
    // Stops every effect, the shower's looping water with them.
    void stop_effects();

    // The tool in the hand: taken from its button and not yet released (null: none). Its armed flag
    // stays 1 after the release until button_change_method; only the tool in the hand answers
    // touches.
    const salon::makeover::tool_row* in_hand_ = nullptr;
    // The id of the touch that took the tool in the hand; empty until the touch-began handler sees it.
    std::optional<int> hand_touch_;
    // True while a looping effect started here may be playing.
    bool loop_playing_ = false;

    // The average scale a = (sx + sy) / 2 in double precision, for the tools' thresholds.
    double average() const { return (static_cast<double>(sx) + sy) * 0.5; }

    // (touch x + dx * sx, touch y + dy * sy).
    engine::point offset_point(engine::point d) const;
};
