#pragma once

namespace engine {

class director;

// The game's application object. Constructing one registers it with the director as the shared
// application, through which the director forwards launch and lifecycle.
class application {
public:
    explicit application(director& dir);
    virtual ~application();

    application(const application&) = delete;
    application& operator=(const application&) = delete;

    // Launch: configure the director and run the first scene; returns whether it succeeded.
    virtual bool application_did_finish_launching() = 0;
    // The host went to the background.
    virtual void application_did_enter_background() = 0;
    // The host is coming back to the foreground.
    virtual void application_will_enter_foreground() = 0;

    // Calls the launch handler; returns 0 when it succeeded.
    int run();

    director& dir() const { return *director_; }

private:
    director* director_;
};

}  // namespace engine
