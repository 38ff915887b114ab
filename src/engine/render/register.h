#pragma once
// Registers every component type of engine/render, and the material asset type, with the data
// loader's registry.
namespace yoink {

class ComponentRegistry;
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace yoink
