#pragma once
// Sky materials and the scene's sky. A SkyMaterial is scene data (top, horizon and bottom colours
// and the fog that goes with them); the scene's sky is one of them, chosen by a Skybox in the scene
// and changeable by the game (a sky per game mode).
#include "engine/behaviour.h"

namespace sf {

class SkyMaterial : public Component {
public:
    Color top{0.25f, 0.45f, 0.80f, 1};
    Color horizon{0.70f, 0.80f, 0.90f, 1};
    Color bottom{0.35f, 0.35f, 0.35f, 1};
    bool fog = true;
    Color fogColor{0.70f, 0.80f, 0.90f, 1};
    float fogStart = 30, fogEnd = 200;  // metres of linear fog
    Color ambient{0.35f, 0.38f, 0.45f, 1};  // light that reaches every face
    Color cloudColor{1, 1, 1, 0};  // alpha: how much of the sky the clouds cover (0: none)

    static void bind(Binder<SkyMaterial>& b);
};

// Names the scene's sky when the scene loads.
class Skybox : public Component {
public:
    Ref<SkyMaterial> material;
    void awake() override;
    static void bind(Binder<Skybox>& b);
};

// The sky the cameras draw (nullptr: each camera's clear colour, no fog); setting it also names it
// on the scene's Skybox.
SkyMaterial* sceneSky();
void setSceneSky(SkyMaterial* sky);

}  // namespace sf
