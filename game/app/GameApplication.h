#pragma once

#include "common/shared_selections.h"

#include <engine/application.h>

// The one application object: configures the engine at launch and follows the host's lifecycle.
class GameApplication : public engine::application {
public:
    using engine::application::application;

    // Launch settings in order, then the loading screen; always true.
    bool application_did_finish_launching() override;
    // Stops the animation and pauses the music and every effect.
    void application_did_enter_background() override;
    // Starts the animation and resumes the music and every effect.
    void application_will_enter_foreground() override;

    // The cosmetics this game carries from the makeup section to the dress-up section.
    salon::shared_selection_values& selections() { return selections_; }

private:
    salon::shared_selection_values selections_;
};
