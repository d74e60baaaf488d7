/*
 * Holds the one DisplaySettings of the process, built on the first call.
 */
#include "engine/display_settings.h"

namespace sf {

DisplaySettings& displaySettings() {
    static DisplaySettings settings;
    return settings;
}

}  // namespace sf
