#pragma once
// What draws a mesh in the world. A renderer draws while it is enabled and its object is active;
// SetEnabled(false) hides it. Meshes can be swapped at any time (SetMesh).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rl {

class Renderer : public Component {
public:
    // Drawn into the sun's shadow map (opaque materials only): it darkens what lies behind it.
    bool castShadows = true;

    // The material as shared with other renderers; nullptr draws a plain white Lit surface.
    const MaterialPtr& sharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialPtr m);
    // Same as SetSharedMaterial.
    void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }
    // This renderer's own material: a copy of the shared one made on the first call (a new Lit one if
    // there is none); changing it changes no other renderer. Afterwards sharedMaterial() is the copy.
    Material& material();

    // In world space.
    virtual Bounds bounds() const = 0;

protected:
    MaterialPtr material_;
    bool ownMaterial_ = false;
};

class MeshRenderer : public Renderer {
public:
    // Distances are metres from the camera as a 60-degree view sees them: a zoomed view (a narrower
    // field) brings them as far out as it magnifies. The quality level scales them
    // (QualitySettings::detailDistance).
    // Beyond lodDistance, lodMesh (a lighter copy) is drawn instead, when there is one; beyond
    // farDistance, farMesh (lighter still), when there is one.
    MeshPtr lodMesh;
    float lodDistance = 0;
    MeshPtr farMesh;
    float farDistance = 0;
    // Beyond drawDistance nothing is drawn; 0: no limit.
    float drawDistance = 0;

    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr m) {  // nullptr draws nothing
        if (m) m->Prepare();
        mesh_ = std::move(m);
    }
    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    MeshPtr mesh_;
};

// A body whose vertices follow bones: each vertex of the mesh moves with the bone its boneIndices
// entry names (one bone per vertex, rigid parts). Swapping the mesh (a body with a part shot off)
// keeps the bones.
class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr int kMaxBones = 32;
    // The bones, by index; a missing or destroyed bone is this renderer's own object.
    std::vector<Ref<SceneObject>> bones;

    const MeshPtr& sharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshPtr m) {
        if (m) m->Prepare();
        mesh_ = std::move(m);
    }
    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr m) { SetSharedMesh(std::move(m)); }

    // Per bone (at most kMaxBones): bone world matrix x the mesh's bind pose of that bone.
    void BoneMatrices(std::vector<glm::mat4>& out) const;
    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    MeshPtr mesh_;
};

}  // namespace rl
