#pragma once
// Registers the component and record types of the screens and their widgets.
namespace yoink {
class ComponentRegistry;
void registerScreenComponents(ComponentRegistry& registry);
}  // namespace yoink
