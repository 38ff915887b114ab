#pragma once
// The developer tools' component types (the debug menu scene, the capture and input tools).
namespace yoink {
class ComponentRegistry;
void registerDevtoolsComponents(ComponentRegistry& registry);
}  // namespace yoink
