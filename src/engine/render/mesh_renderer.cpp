#include "engine/render/mesh_renderer.h"

#include "engine/render/render_scene.h"

namespace yoink {

namespace {
constexpr EnumName kShadingNames[] = {{"Lit", 0}, {"Unlit", 1}};
}

std::span<const EnumName> fieldEnumNames(Shading) { return kShadingNames; }

// ---- Renderer -------------------------------------------------------------------------

void Renderer::fields(FieldList& f) {
    f("material", material);
    f("contactShadow", contactShadow);
}

Material& Renderer::materialInstance() {
    if (!instance_ || material.get() != instance_.get()) {
        Material copy = material ? *material : Material{};
        copy.name = (material ? material.name() : std::string("Default")) + " (Instance)";
        instance_ = std::make_shared<Material>(std::move(copy));
        material = AssetRef<Material>(instance_->name, instance_);
    }
    return *instance_;
}

MeshDraw Renderer::drawOf(const MeshData& mesh, const Mat4& model) const {
    MeshDraw d;
    d.mesh = &mesh;
    d.model = model;
    if (Material* m = material.get()) {
        d.color = m->color;
        d.shading = m->shading;
    }
    return d;
}

void Renderer::onEnable() { RenderScene::of(world()).renderers.add(this); }
void Renderer::onDisable() { RenderScene::of(world()).renderers.remove(this); }

// ---- MeshRenderer ---------------------------------------------------------------------

void MeshRenderer::fields(FieldList& f) {
    f("mesh", mesh);
    Renderer::fields(f);
}

const MeshData* MeshRenderer::meshData() const {
    if (!cacheValid_ || !(cachedShape_ == mesh)) {
        cached_ = meshFor(mesh);
        cachedShape_ = mesh;
        cacheValid_ = true;
    }
    return cached_.get();
}

Bounds MeshRenderer::bounds() const {
    const MeshData* m = meshData();
    Vec3 p = transform().position();
    if (!m) return {p, p};
    return m->bounds.transformed(transform().localToWorld());
}

void MeshRenderer::gather(std::vector<MeshDraw>& out) const {
    if (const MeshData* m = meshData()) out.push_back(drawOf(*m, transform().localToWorld()));
}

// ---- SkinnedMeshRenderer --------------------------------------------------------------

namespace {
Mat4 partMatrix(const SkinPart& part) {
    Mat4 local = glm::translate(Mat4(1), part.offset) * glm::mat4_cast(eulerToQuat(part.rotation));
    return part.bone->localToWorld() * local;
}
}  // namespace

void SkinnedMeshRenderer::fields(FieldList& f) {
    f("parts", parts);
    Renderer::fields(f);
}

Bounds SkinnedMeshRenderer::bounds() const {
    Bounds out;
    bool any = false;
    for (const SkinPart& part : parts) {
        if (!part.bone) continue;
        auto mesh = meshFor(part.mesh);
        if (!mesh) continue;
        Bounds b = mesh->bounds.transformed(partMatrix(part));
        if (!any) out = b;
        else out.encapsulate(b);
        any = true;
    }
    if (!any) {
        Vec3 p = transform().position();
        return {p, p};
    }
    return out;
}

void SkinnedMeshRenderer::gather(std::vector<MeshDraw>& out) const {
    for (const SkinPart& part : parts) {
        if (!part.bone) continue;
        // meshFor is a cache lookup; the shared mesh outlives the frame.
        if (auto mesh = meshFor(part.mesh)) out.push_back(drawOf(*mesh, partMatrix(part)));
    }
}

}  // namespace yoink
