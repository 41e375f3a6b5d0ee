/*
 * Turns both requests into strings handed to the host's open_url: a fixed command preceded by a
 * click, or the build's ad-unit setting unchanged.
 */
#include "common/host_commands.h"

#include "common/ad_unit.h"
#include "common/sounds.h"

#include <engine/audio.h>
#include <engine/director.h>
#include <engine/host.h>

namespace salon {

std::string_view ad_unit_id() { return ad_unit_setting; }

void send_more_games(engine::director& dir) {
    dir.sound().play_effect(sound::button_click, false);
    dir.services().open_url(more_games_command);
}

void request_advertisement(engine::director& dir) { dir.services().open_url(ad_unit_id()); }

}  // namespace salon
