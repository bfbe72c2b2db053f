#pragma once
// Triangle geometry in the object's own space: positions, normals, colours, texture coordinates and,
// for skinned bodies, one bone per vertex. Front faces wind clockwise seen from the front (left-handed
// world). Meshes are shared (MeshPtr); after editing one, call Touch() so renderers upload it again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Bounds.h"
#include "platform/render/UniqueId.h"

namespace rl {

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;        // one per vertex; empty: RecalculateNormals on upload
    std::vector<glm::vec4> colors;         // one per vertex, multiplies the material colour; empty: white
    std::vector<glm::vec2> uv;             // one per vertex; empty: (0, 0)
    std::vector<std::uint32_t> triangles;  // three vertex indices per triangle
    // Skinning: the bone (index into the skinned renderer's bones) each vertex follows; empty: bone 0.
    std::vector<std::uint8_t> boneIndices;
    // Per bone: from mesh space to the bone's space at rest. Empty or shorter: identity, i.e. the
    // vertices of that bone are given in the bone's own space.
    std::vector<glm::mat4> bindposes;
    Bounds bounds;  // RecalculateBounds keeps it right
    std::uint64_t version = 1;
    UniqueId id;  // keys the GPU copy
    // A mesh made only when first needed (a body with a part shot off, of which most are never seen):
    // Prepare() runs `make` once to fill this mesh, then drops it. Renderers prepare the meshes they
    // are given.
    std::function<void(Mesh&)> make;
    void Prepare();

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    void RecalculateNormals();  // smooth normals from the triangles (shared vertices are averaged)
    void RecalculateBounds();
    void Touch() { ++version; }

    // Appends `other` with its vertices placed by `placement`, every vertex following `bone`, tinted by
    // `color` (multiplied into its vertex colours). Bounds grow to hold the new vertices (they are
    // taken to hold the old ones: after editing vertices by hand, RecalculateBounds first).
    void Append(const Mesh& other, const glm::mat4& placement = glm::mat4(1), int bone = 0,
                const glm::vec4& color = glm::vec4(1));

    // ---- builders; every one centred on the origin unless said, with normals, uvs and bounds
    static MeshPtr Box(const glm::vec3& size = glm::vec3(1), const glm::vec4& color = glm::vec4(1));
    static MeshPtr Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
    // Along Y; `height` is the whole length, caps included.
    static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12);
    static MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 12);
    // In the XZ plane, facing +Y; `cells` squares per side.
    static MeshPtr Plane(const glm::vec2& size = glm::vec2(10), int cells = 1);
    // In the XY plane, facing -Z (towards a camera that looks along +Z).
    static MeshPtr Quad(const glm::vec2& size = glm::vec2(1));
    // A height field of columns x rows samples (row-major, heights in metres), spanning `size.x` by
    // `size.y` metres in X and Z from the origin; coloured by `colorOfHeight` when given.
    static MeshPtr Terrain(
        const std::vector<float>& heights, int columns, int rows, const glm::vec2& size,
        const std::function<glm::vec4(float height, const glm::vec3& normal)>& colorOfHeight = {});
    // The same field cut into square patches of `cellsPerPatch` cells a side (fewer at the far edges),
    // row by row from the origin, each in the whole field's frame: a renderer can leave out the
    // patches outside the view.
    static std::vector<MeshPtr> TerrainPatches(
        const std::vector<float>& heights, int columns, int rows, const glm::vec2& size, int cellsPerPatch,
        const std::function<glm::vec4(float height, const glm::vec3& normal)>& colorOfHeight = {});
};

}  // namespace rl
