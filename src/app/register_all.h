#pragma once
// Where every layer's component types and engine hooks are wired in, once per process.
namespace sf {
class Engine;
void registerAllTypes();
// Installs the layers that hook into the main loop (audio, physics, ...). Headless runs skip the window.
void installLayers(Engine& engine, bool headless);
}  // namespace sf
