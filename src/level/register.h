#pragma once
// Registers the component and record types of levels (loop, groups, themes, scenery, backgrounds).
namespace yoink {
class ComponentRegistry;
void registerLevelComponents(ComponentRegistry& registry);
}  // namespace yoink
