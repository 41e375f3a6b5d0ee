#pragma once

namespace engine {

class director;

// Draws the director's running scene. Backends implement it (SDL on the desktop and for headless
// screenshots); without one, frames advance without drawing.
class renderer {
public:
    virtual ~renderer() = default;

    // Draws the current frame of `dir`.
    virtual void draw(const director& dir) = 0;

    // The graphics context was rebuilt: drop every cached GPU object; textures upload anew.
    virtual void reset() {}
};

}  // namespace engine
