// The one place that knows every screen class.
#include "common/screens.h"

#include "common/screen_images.h"

#include "screens/HelloWorld.h"
#include "screens/level_screen.h"
#include "screens/lodingscreen.h"
#include "sections/dressup/dressup_section.h"
#include "sections/makeover/makeover_section.h"
#include "sections/makeup/makeup_section.h"

namespace salon {

std::unique_ptr<engine::scene> make_scene(screen_id id, engine::director& dir) {
    // The screen's own images first: those not decoded ahead yet are decoded while it is built.
    decode_ahead(dir, {id});
    switch (id) {
        case screen_id::loading: return lodingscreen::scene(dir);
        case screen_id::title: return HelloWorld::scene(dir);
        case screen_id::hub: return level_screen::scene(dir);
        case screen_id::makeover: return makeover_section::scene(dir);
        case screen_id::makeup: return makeup_section::scene(dir);
        case screen_id::dressup: return dressup_section::scene(dir);
    }
    return nullptr;
}

}  // namespace salon
