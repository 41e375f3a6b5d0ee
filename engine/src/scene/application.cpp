/*
 * Ties an application to its director: construction registers it there, and destruction clears
 * that registration only while it is still this one.
 */
#include <engine/application.h>
#include <engine/director.h>

namespace engine {

application::application(director& dir) : director_(&dir) { dir.set_application(this); }

application::~application() {
    if (director_->shared_application() == this) {
        director_->set_application(nullptr);
    }
}

int application::run() { return application_did_finish_launching() ? 0 : 1; }

}  // namespace engine
