#pragma once
// Meshes and pictures that a scene about to open will draw, handed to the window's renderer ahead of
// time: it makes their GPU copies a few a frame, within a small share of the frame (in the menu, while
// the player looks at it), and keeps them until they are first drawn, so that the scene's first frame
// uploads nothing. Without a renderer that takes them (headless), nothing is kept. What waits is held
// weakly: a mesh or picture dropped before its turn is skipped.
#include <cstddef>
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace rl::UploadAhead {

// Both ignore null and empty ones (a mesh made only when first needed is left to that), and ones
// already waiting.
void Add(const MeshPtr& mesh);
void Add(const TexturePtr& texture);

// The renderer's side. While at least one renderer takes them, Add queues; when the last stops,
// what waits is dropped.
void StartTaking();
void StopTaking();
bool taken();
// The oldest still alive, removed from the queue; false when none waits. Exactly one of the two is set.
bool Next(MeshPtr& mesh, TexturePtr& texture);
std::size_t waiting();

}  // namespace rl::UploadAhead
