#pragma once

#include <string_view>

namespace engine {
class director;
}

namespace salon {

// Asks the host for the more-games page of the advertising service.
inline constexpr std::string_view more_games_command = "Chartboost_othergames";

// The ad-unit identifier supplied with the build (CMake cache variable SALON_AD_UNIT_ID; default
// empty), passed to the host unchanged as the request for an advertisement.
std::string_view ad_unit_id();

// Plays the click and sends the more-games command.
void send_more_games(engine::director& dir);

// Sends the advertisement request.
void request_advertisement(engine::director& dir);

}  // namespace salon
