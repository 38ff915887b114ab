#pragma once
// Renderers: what draws meshes. Every renderer has a material (a shared, named asset) and an
// optional soft contact shadow on the ground plane. `MeshRenderer` draws one procedural mesh
// with its object's transform; `SkinnedMeshRenderer` draws one mesh per part, each following
// a bone transform (children of the character that physics or animation move), all in the
// renderer's one material — a ragdoll changes colour with one material swap. Parts marked
// `accent` take the material's accent colour over its main one, so one material can dress
// a hand in a glove.
#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace yoink {

// One mesh to draw: what the renderer gathers each frame.
struct MeshDraw {
    const MeshData* mesh = nullptr;
    Mat4 model{1};
    Color color{1, 1, 1, 1};
    Shading shading = Shading::Lit;
    Pattern pattern = Pattern::None;
    Color patternColor{0, 0, 0, 1};
    float patternScale = 0.1f;
    bool blended() const { return color.a < 0.999f || (pattern != Pattern::None && patternColor.a < 0.999f); }
};

class Renderer : public Component {
public:
    AssetRef<Material> material;  // none: plain white, lit
    bool contactShadow = false;   // a soft dark blob on the ground plane below

    void fields(FieldList& f) override;

    // The material in use (the shared one until materialInstance() is called), or null.
    Material* sharedMaterial() const { return material.get(); }
    void setMaterial(AssetRef<Material> m) { material = std::move(m); }
    // This renderer's own copy of its material, made on first call, so that changing it
    // leaves every other user of the shared material alone.
    Material& materialInstance();
    Color color() const { return material ? material->color : Color{}; }
    void setColor(Color c) { materialInstance().color = c; }

    // World-space box around everything this renderer draws.
    virtual Bounds bounds() const = 0;
    // Appends this frame's meshes.
    virtual void gather(std::vector<MeshDraw>& out) const = 0;

protected:
    void onEnable() override;
    void onDisable() override;
    MeshDraw drawOf(const MeshData& mesh, const Mat4& model) const;

private:
    std::shared_ptr<Material> instance_;
};

class MeshRenderer : public Renderer {
    YOINK_COMPONENT(MeshRenderer)
public:
    MeshShape mesh;

    void fields(FieldList& f) override;
    // The mesh for the current `mesh` parameters (rebuilt when they change); null if unknown.
    const MeshData* meshData() const;
    Bounds bounds() const override;
    void gather(std::vector<MeshDraw>& out) const override;

private:
    mutable std::shared_ptr<const MeshData> cached_;
    mutable MeshShape cachedShape_;
    mutable bool cacheValid_ = false;
};

struct SkinPart {
    Ref<Transform> bone;
    MeshShape mesh;
    Vec3 offset{0, 0, 0};    // in the bone's space
    Vec3 rotation{0, 0, 0};  // Euler degrees, in the bone's space
    bool accent = false;     // wears the material's accent colour (a glove's bare fingers)

    void fields(FieldList& f) {
        f("bone", bone);
        f("mesh", mesh);
        f("offset", offset);
        f("rotation", rotation);
        f("accent", accent);
    }
};

class SkinnedMeshRenderer : public Renderer {
    YOINK_COMPONENT(SkinnedMeshRenderer)
public:
    std::vector<SkinPart> parts;  // a part whose bone is gone is not drawn

    void fields(FieldList& f) override;
    Bounds bounds() const override;
    void gather(std::vector<MeshDraw>& out) const override;

private:
    // A part's mesh and its matrix in the bone's space, made again only when the part's mesh,
    // offset or rotation differ from what they were made from (bounds are asked every frame).
    struct PartCache {
        MeshShape shape;
        Vec3 offset{0, 0, 0}, rotation{0, 0, 0};
        Mat4 local{1};
        std::shared_ptr<const MeshData> mesh;
        bool made = false;
    };
    const PartCache& cacheFor(std::size_t part) const;
    // The part's model matrix, or null when its bone is gone or its mesh unknown.
    const MeshData* placed(std::size_t part, Mat4& model) const;
    mutable std::vector<PartCache> cache_;
};

}  // namespace yoink
