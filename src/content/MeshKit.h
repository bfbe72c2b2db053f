#pragma once
// Low-poly building blocks for the meshes the content makes (the map, the soldiers, their gear): flat
// faces with their own vertices (a faceted look), a colour per face, texture coordinates in metres on
// the face's plane (so that a tiling detail picture keeps its scale on any size of face), and the bone
// every vertex follows. Nothing here recalculates bounds: call Done when the mesh is complete.
//
// Winding follows the engine's meshes: a face's front is seen with its corners in the order bottom-left,
// top-left, top-right, bottom-right.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace rl::kit {

// Texture coordinates of a point on a face with this normal: on walls (u across, v up), on floors and
// slopes (x, z).
glm::vec2 PlanarUv(const glm::vec3& p, const glm::vec3& normal);

// A flat four-cornered face; the corners in the order above as seen from its front. `uv` overrides the
// planar coordinates (in metres) when given.
void Quad(Mesh& m, const glm::vec3& bl, const glm::vec3& tl, const glm::vec3& tr, const glm::vec3& br,
          const glm::vec4& color, int bone = 0, const glm::vec2* uv = nullptr);
// The same, turned so that its front looks along `towards` (whatever order the corners come in).
void QuadFacing(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec3& towards,
                const glm::vec4& color, int bone = 0);
void Triangle(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color,
              int bone = 0);
// Both sides of a triangle.
void TwoSidedTriangle(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                      const glm::vec4& color, int bone = 0);

// Faces of a box, as bits; kAllFaces is the whole box.
enum Face : unsigned {
    kTop = 1,
    kBottom = 2,
    kRight = 4,
    kLeft = 8,
    kFront = 16,
    kBack = 32,
    kAllFaces = 63
};
// The unit box (-0.5..0.5) placed by `placement` (scale, turn and place), with the faces asked for.
void Box(Mesh& m, const glm::mat4& placement, const glm::vec4& color, unsigned faces = kAllFaces,
         int bone = 0);
// An axis-aligned box by centre and size.
void Box(Mesh& m, const glm::vec3& center, const glm::vec3& size, const glm::vec4& color,
         unsigned faces = kAllFaces, int bone = 0);
// A prism of `sides` faces round `axis` (unit) from `base`, `length` long, with flat end caps; `r1` at
// the far end (0: a cone). `roll` turns the faces round the axis (radians).
void Prism(Mesh& m, const glm::vec3& base, const glm::vec3& axis, float length, float r0, float r1, int sides,
           const glm::vec4& color, int bone = 0, bool caps = true, float roll = 0);
// A faceted ball (a subdivided octahedron, 32 faces), squashed by `radii`.
void Ball(Mesh& m, const glm::vec3& center, const glm::vec3& radii, const glm::vec4& color, int bone = 0);

// Bounds, and the mark that the mesh has changed.
void Done(Mesh& m);

// A stable pseudo-random value in [0, 1) for an integer key and a salt (for tones and choices that must
// be the same in every run).
float Hash01(int key, int salt);

glm::mat4 Place(const glm::vec3& center, const glm::vec3& size, float yawDeg = 0, float pitchDeg = 0,
                float rollDeg = 0);

}  // namespace rl::kit
