#pragma once
// What the game uses of the renderer: cameras, mesh renderers, animators, particles, lights, skies,
// name tags, and the settings of the touch controls and gyro aim.
#include "engine/display_settings.h"
#include "render/animator.h"
#include "render/camera.h"
#include "render/control_settings.h"
#include "render/light.h"
#include "render/mesh_renderer.h"
#include "render/name_tag.h"
#include "render/particle_system.h"
#include "render/sky.h"

namespace game {
using sf::Animator;
using sf::Camera;
using sf::ControlSettings;
using sf::controlSettings;
using sf::DisplaySettings;
using sf::displaySettings;
using sf::kDesktop;
using sf::Light;
using sf::MeshRenderer;
using sf::NameTag;
using sf::ParticleSystem;
using sf::SkyMaterial;
using sf::TouchLayout;
using sf::sceneSky;
using sf::setSceneSky;
}  // namespace game
