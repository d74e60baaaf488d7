#pragma once
// A camera: what the window draws the world from. Several may be live (the player's, an effects
// camera behind dialogs, cutscene cameras); they draw in order of depth, the highest on top.
#include <string>

#include "engine/behaviour.h"

namespace sf {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f, farClip = 500;
    float depth = 0;         // drawing order: higher depths draw later, on top
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    std::string clearFlags = "sky";  // sky (the scene's sky, else clearColor), color, depth (only depth: overlays)

    // The player's camera: the first live camera tagged "MainCamera", else the first live camera.
    static Camera* main();

    // World to GL eye space (the world is left-handed, so z is flipped here) and projection.
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // A ray from the camera through a viewport point (0,0 bottom left .. 1,1 top right) of the screen.
    Ray viewportPointToRay(Vec2 viewportPoint) const;
    // Viewport x, y (0..1) and the distance in front of the camera (negative: behind it).
    Vec3 worldToViewportPoint(Vec3 world) const;

    static void bind(Binder<Camera>& b);
};

}  // namespace sf
