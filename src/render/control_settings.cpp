/*
 * Keeps one shared settings object, made on the first call.
 */
#include "render/control_settings.h"

namespace sf {

ControlSettings& controlSettings() {
    static ControlSettings s;
    return s;
}

}  // namespace sf
