#pragma once
// Outlines: each outlined object is drawn as a white silhouette into the mask (optionally
// depth-tested against the scene's opaque objects), then every pixel outside the mask within
// the outline width of it is painted in the outline colour (the nearest mask pixel found per
// row first, then per column). Work is confined to the object's screen rectangle.
#include <glm/vec4.hpp>

#include "engine/render/gl/mesh_pass.h"
#include "engine/render/gl/targets.h"

namespace yoink::gl {

struct OutlineJob {
    std::vector<MeshDraw> items;
    const std::vector<MeshDraw>* occluders = nullptr;  // set: only the visible parts count
    Color color{1, 1, 1, 1};
    float widthPixels = 2;  // in scene-target pixels
};

class OutlinePass {
public:
    explicit OutlinePass(bool gles);
    bool ready() const { return rows_.ready() && ring_.ready(); }
    // Checks the shaders and looks their uniforms up; false when they did not build.
    bool finish();
    // Draws into targets.drawFbo() within `viewport` (x, y, width, height in target pixels).
    void draw(SceneTargets& targets, MeshPass& meshes, const OutlineJob& job, const Mat4& viewProj,
              glm::ivec4 viewport);

private:
    Program rows_, ring_;
    GLint rowsWidthAt_ = -1, colorAt_ = -1, widthAt_ = -1;
    GLuint emptyVao_ = 0;
};

}  // namespace yoink::gl
