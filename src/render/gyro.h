#pragma once
// Where gyro aim reads the device's turning from: the phone's own gyroscope or a controller's.
// Tests hand the devices a source of their own that feeds chosen rates.
#include <SDL.h>

#include <vector>

#include "engine/math.h"

namespace sf {

class GyroSource {
public:
    virtual ~GyroSource() = default;
    // Some gyroscope is there to read.
    virtual bool available() const = 0;
    // The turning rate now, radians a second about SDL's axes: x pitch (top towards the player
    // positive), y yaw (to the left positive), z roll.
    virtual Vec3 rate() = 0;
    // A controller came or went: one with a gyroscope is read too.
    virtual void controllerAdded(SDL_GameController*) {}
    virtual void controllerRemoved(SDL_GameController*) {}
};

// SDL's sensors: the first gyroscope of the device, then any controller's whose gyro could be
// switched on.
class SdlGyro : public GyroSource {
public:
    SdlGyro();
    ~SdlGyro() override;
    SdlGyro(const SdlGyro&) = delete;
    SdlGyro& operator=(const SdlGyro&) = delete;
    bool available() const override { return device_ || !pads_.empty(); }
    Vec3 rate() override;
    void controllerAdded(SDL_GameController* c) override;
    void controllerRemoved(SDL_GameController* c) override;

private:
    bool sensors_ = false;  // the sensor subsystem is ours to quit
    SDL_Sensor* device_ = nullptr;
    std::vector<SDL_GameController*> pads_;
};

}  // namespace sf
