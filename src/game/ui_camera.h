#pragma once
// The camera that draws the world-space UI and presses its 2D buttons.
namespace yoink {

class Camera;
class World;

// The camera on the first active object tagged tags::kUICamera, or null when there is none.
Camera* uiCamera(World& world);

}  // namespace yoink
