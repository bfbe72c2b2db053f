#pragma once
// Keeps the World's enabled cameras and renderers for the backend, and simulates particles on game
// time in the animation step. The headless backend keeps this model and draws nothing.
#include <vector>

#include "platform/core/World.h"

namespace rl {

class Camera;
class MeshRenderer;
class SkinnedMeshRenderer;
class LineRenderer;
class ParticleEmitter;

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World&) {}

    void OnAnimation(float scaledDt) override;

    void Add(Camera& c) { AddTo(cameras_, &c); }
    void Remove(Camera& c) { std::erase(cameras_, &c); }
    void Add(MeshRenderer& r) { AddTo(meshes_, &r); }
    void Remove(MeshRenderer& r) { std::erase(meshes_, &r); }
    void Add(SkinnedMeshRenderer& r) { AddTo(skinned_, &r); }
    void Remove(SkinnedMeshRenderer& r) { std::erase(skinned_, &r); }
    void Add(LineRenderer& r) { AddTo(lines_, &r); }
    void Remove(LineRenderer& r) { std::erase(lines_, &r); }
    void Add(ParticleEmitter& r) { AddTo(emitters_, &r); }
    void Remove(ParticleEmitter& r) { std::erase(emitters_, &r); }

    // Enabled ones, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
    const std::vector<SkinnedMeshRenderer*>& skinnedRenderers() const { return skinned_; }
    const std::vector<LineRenderer*>& lineRenderers() const { return lines_; }
    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }

private:
    template <class T>
    static void AddTo(std::vector<T*>& v, T* p) {
        for (T* q : v)
            if (q == p) return;
        v.push_back(p);
    }
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<SkinnedMeshRenderer*> skinned_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleEmitter*> emitters_;
};

}  // namespace rl
