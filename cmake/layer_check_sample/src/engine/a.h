#pragma once
// Sample for the layer check: the engine includes nothing above it.
#include <string>
#include "engine/a.h"
