/*
 * Turns renderer components into MeshDraw entries: gather() finds each mesh, pairs it with a world
 * matrix and lets drawOf() add the material. MeshRenderer draws one mesh, optionally sized from a
 * collider on the same object; SkinnedMeshRenderer draws a list of rigid parts, each following a
 * bone. Both compare the wanted shape with the one last looked up, so meshFor() runs only after a
 * change. The draws hold plain mesh pointers, which the renderers' caches keep alive. Enabling and
 * disabling a renderer adds it to and removes it from the world's RenderScene.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/field_copy.h"
#include "engine/core/scene_object.h"
#include "engine/render/render_scene.h"

namespace yoink {

// ---- Renderer -------------------------------------------------------------------------

void Renderer::fields(FieldList& f) {
    f("material", material);
    f("contactShadow", contactShadow);
}

Material& Renderer::materialInstance() {
    // The copy is reused while material still points to it. If another material has been assigned
    // since, a new copy is made from that one, and without a material the copy starts from the
    // defaults.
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
    // Without a material the draw keeps MeshDraw's own default look.
    if (Material* m = material.get()) {
        d.color = m->color;
        d.shading = m->shading;
        d.pattern = m->pattern;
        d.patternColor = m->patternColor;
        d.patternScale = m->patternScale;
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

namespace {
// The collider type a fitted shape reads, by name: render does not link physics, and the
// field list is the collider's public face anyway.
const char* colliderFor(const std::string& shape) {
    if (shape == "box") return "BoxCollider";
    if (shape == "sphere") return "SphereCollider";
    if (shape == "capsule") return "CapsuleCollider";
    return nullptr;
}

MeshShape fitted(const MeshShape& mesh, const SceneObject& object) {
    MeshShape out = mesh;
    // The result carries final sizes, so the flag is cleared. Changing the collider then shows up
    // as a different shape in meshData().
    out.fitCollider = false;
    const char* type = colliderFor(mesh.shape);
    // Other shapes have no matching collider and keep the sizes they were given.
    if (!type) return out;
    for (auto& c : object.components()) {
        if (c->typeName() != type) continue;
        // Fields are reached through untyped pointers, so the kind is checked before each cast. A
        // field the collider does not list leaves the mesh's own value in place.
        for (const FieldEntry& f : collectFields(*c)) {
            if (f.name == "size" && f.type->kind == FieldKind::Vec3) out.size = *static_cast<const Vec3*>(f.field);
            else if (f.name == "radius" && f.type->kind == FieldKind::Float)
                out.radius = *static_cast<const float*>(f.field);
            else if (f.name == "height" && f.type->kind == FieldKind::Float)
                out.height = *static_cast<const float*>(f.field);
        }
        // Only the first collider of the matching type counts.
        break;
    }
    return out;
}
}  // namespace

const MeshData* MeshRenderer::meshData() const {
    // The collider is read again on every call, which is how a fitted mesh follows size changes.
    MeshShape wanted = mesh.fitCollider ? fitted(mesh, object()) : mesh;
    // The flag is needed because a default cachedShape_ could equal the wanted shape before any
    // lookup has been made. It also covers a null result, so an unknown shape is not looked up
    // again until the shape changes.
    if (!cacheValid_ || !(cachedShape_ == wanted)) {
        cached_ = meshFor(wanted);
        cachedShape_ = std::move(wanted);
        cacheValid_ = true;
    }
    return cached_.get();
}

Bounds MeshRenderer::bounds() const {
    const MeshData* m = meshData();
    Vec3 p = transform().position();
    // With no mesh the bounds shrink to a point at the object's position.
    if (!m) return {p, p};
    return m->bounds.transformed(transform().localToWorld());
}

void MeshRenderer::gather(std::vector<MeshDraw>& out) const {
    if (const MeshData* m = meshData()) out.push_back(drawOf(*m, transform().localToWorld()));
}

// ---- SkinnedMeshRenderer --------------------------------------------------------------

void SkinnedMeshRenderer::fields(FieldList& f) {
    f("parts", parts);
    Renderer::fields(f);
}

const SkinnedMeshRenderer::PartCache& SkinnedMeshRenderer::cacheFor(std::size_t i) const {
    // Entries match parts by index. If the list is reordered, the comparisons below notice the
    // differences and refresh the entries.
    if (cache_.size() != parts.size()) cache_.resize(parts.size());
    const SkinPart& part = parts[i];
    PartCache& c = cache_[i];
    // Mesh and local matrix are refreshed separately, so moving a part does not cause a mesh
    // lookup.
    if (!c.made || !(c.shape == part.mesh)) {
        c.mesh = meshFor(part.mesh);
        c.shape = part.mesh;
    }
    if (!c.made || c.offset != part.offset || c.rotation != part.rotation) {
        // The part is rotated about its own origin first and then moved by the offset, so the
        // offset is measured along the bone's axes, not the part's.
        c.local = glm::translate(Mat4(1), part.offset) * glm::mat4_cast(eulerToQuat(part.rotation));
        c.offset = part.offset;
        c.rotation = part.rotation;
    }
    // Set last, because both checks above rely on it to fill a new entry.
    c.made = true;
    return c;
}

const MeshData* SkinnedMeshRenderer::placed(std::size_t i, Mat4& model) const {
    const SkinPart& part = parts[i];
    if (!part.bone) return nullptr;
    const PartCache& c = cacheFor(i);
    if (!c.mesh) return nullptr;
    // Read from right to left: part space to bone space, then bone space to world. model is
    // written only when a mesh is returned, so callers must test the pointer first.
    model = part.bone->localToWorld() * c.local;
    return c.mesh.get();
}

Bounds SkinnedMeshRenderer::bounds() const {
    Bounds out;
    bool any = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Mat4 model;
        const MeshData* mesh = placed(i, model);
        if (!mesh) continue;
        Bounds b = mesh->bounds.transformed(model);
        // The first box replaces the default one; merging with it would stretch the bounds to the
        // world origin.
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
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Mat4 model;
        // The shared mesh outlives the frame: the cache holds it.
        const MeshData* mesh = placed(i, model);
        if (!mesh) continue;
        out.push_back(drawOf(*mesh, model));
        // drawOf() has already set the main colour, so accent parts overwrite it here. The
        // material test is needed because drawOf() accepts a missing material but accented() needs
        // one.
        if (parts[i].accent && material) out.back().color = material->accented();
    }
}

}  // namespace yoink
