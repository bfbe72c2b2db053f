/*
 * Gives renderers their materials, world bounds and bone matrices, and enters them in the world's
 * RenderSystem while they are enabled. A material stays shared until material() is first called,
 * which swaps in a private copy. Skinned bounds are built from the same bone matrices that
 * BoneMatrices hands out.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace rl {

void Renderer::SetSharedMaterial(MaterialPtr m) {
    material_ = std::move(m);
    // The next material() call copies the new material instead of handing out the shared one for
    // editing.
    ownMaterial_ = false;
}

Material& Renderer::material() {
    if (!ownMaterial_) {
        material_ = material_ ? material_->Clone() : Material::Create(ShaderKind::Lit);
        ownMaterial_ = true;
    }
    return *material_;
}

Bounds MeshRenderer::bounds() const {
    if (!mesh_) return {transform().position(), glm::vec3(0)};
    return mesh_->bounds.Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    gameObject().world().System<RenderSystem>().Add(*this);
}
void MeshRenderer::OnDisable() {
    gameObject().world().System<RenderSystem>().Remove(*this);
}

void SkinnedMeshRenderer::SetLod(MeshPtr lod, float distance) {
    if (lod) lod->Prepare();
    lod_ = std::move(lod);
    lodOf_ = lod_ ? mesh_ : nullptr;
    lodDistance_ = distance;
}

void SkinnedMeshRenderer::BoneMatrices(std::vector<glm::mat4>& out) const {
    // At least one matrix even without bones, which bounds() relies on when it reads m[0]; 40
    // bones give 32.
    const std::size_t n = std::clamp<std::size_t>(bones.size(), 1, kMaxBones);
    out.resize(n);
    const glm::mat4& own = transform().localToWorldMatrix();
    for (std::size_t i = 0; i < n; ++i) {
        SceneObject* b = i < bones.size() ? bones[i].Get() : nullptr;
        const glm::mat4& world = b ? b->transform().localToWorldMatrix() : own;
        // A bone without a bind pose uses its world matrix alone, as if the bind pose were
        // identity.
        const bool hasBind = mesh_ && i < mesh_->bindposes.size();
        out[i] = hasBind ? world * mesh_->bindposes[i] : world;
    }
}

Bounds SkinnedMeshRenderer::bounds() const {
    // Every bone's placement of the whole mesh box: loose, but it always holds the body.
    if (!mesh_) return {transform().position(), glm::vec3(0)};
    std::vector<glm::mat4> m;
    BoneMatrices(m);
    Bounds b = mesh_->bounds.Transformed(m[0]);
    for (std::size_t i = 1; i < m.size(); ++i) {
        const Bounds p = mesh_->bounds.Transformed(m[i]);
        // Grows the box to the union of both, corner by corner.
        b = Bounds::FromMinMax(glm::min(b.min(), p.min()), glm::max(b.max(), p.max()));
    }
    return b;
}

void SkinnedMeshRenderer::OnEnable() {
    gameObject().world().System<RenderSystem>().Add(*this);
}
void SkinnedMeshRenderer::OnDisable() {
    gameObject().world().System<RenderSystem>().Remove(*this);
}

}  // namespace rl
