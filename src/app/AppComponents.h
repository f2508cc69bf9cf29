#pragma once
// Registers every component of the app with the engine's registry, so that screen designs can
// name them and templates can be cloned.
namespace platform {
class ComponentRegistry;
}

void RegisterAppComponents(platform::ComponentRegistry& registry);
