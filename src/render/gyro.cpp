/*
 * Reads the turning rate through SDL. The device's own gyroscope goes first, and controllers count
 * only when it is missing or its read fails. controllerRemoved() must come before a controller is
 * closed, because rate() reads through every pointer in pads_.
 */
#include "render/gyro.h"

#include <algorithm>

namespace sf {

SdlGyro::SdlGyro() {
    sensors_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (!sensors_) return;
    for (int i = 0; i < SDL_NumSensors() && !device_; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO) device_ = SDL_SensorOpen(i);
}

SdlGyro::~SdlGyro() {
    if (device_) SDL_SensorClose(device_);
    if (sensors_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void SdlGyro::controllerAdded(SDL_GameController* c) {
    if (!SDL_GameControllerHasSensor(c, SDL_SENSOR_GYRO)) return;
    // Only a controller whose gyroscope could be switched on is kept, so available() does not
    // count one that stays off.
    if (SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_GYRO, SDL_TRUE) == 0) pads_.push_back(c);
}

void SdlGyro::controllerRemoved(SDL_GameController* c) { std::erase(pads_, c); }

Vec3 SdlGyro::rate() {
    float v[3] = {0, 0, 0};
    if (device_) {
        SDL_SensorUpdate();
        if (SDL_SensorGetData(device_, v, 3) == 0) return {v[0], v[1], v[2]};
    }
    // With several controllers the one turned hardest aims.
    Vec3 best{0};
    for (SDL_GameController* c : pads_)
        if (SDL_GameControllerGetSensorData(c, SDL_SENSOR_GYRO, v, 3) == 0 && glm::length(Vec3(v[0], v[1], v[2])) > glm::length(best))
            best = {v[0], v[1], v[2]};
    return best;
}

}  // namespace sf
