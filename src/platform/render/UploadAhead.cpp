/*
 * Passes meshes and textures first in, first out from the code that announces them to the renderer
 * that uploads them. All calls share one Queue, whose `pieces` and `waiting` must change together.
 * Push queues nothing until StartTaking has been called.
 */
#include "platform/render/UploadAhead.h"

#include <deque>
#include <unordered_set>

namespace rl::UploadAhead {
namespace {

struct Piece {
    std::weak_ptr<Mesh> mesh;
    std::weak_ptr<Texture> texture;
    std::uint64_t id = 0;
};

struct Queue {
    int takers = 0;
    std::deque<Piece> pieces;
    std::unordered_set<std::uint64_t> waiting;  // the ids in `pieces`
};

Queue& Q() {
    static Queue q;
    return q;
}

void Push(Piece p) {
    Queue& q = Q();
    // Takers are tested first, so no id is recorded when nothing is queued; a failed insert means
    // the piece already waits.
    if (q.takers <= 0 || !q.waiting.insert(p.id).second) return;
    q.pieces.push_back(std::move(p));
}

}  // namespace

void Add(const MeshPtr& mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3) return;
    Push({mesh, {}, mesh->id.value()});
}

void Add(const TexturePtr& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0) return;
    Push({{}, texture, texture->id.value()});
}

void StartTaking() {
    ++Q().takers;
}

void StopTaking() {
    Queue& q = Q();
    if (q.takers > 0 && --q.takers > 0) return;
    q.pieces.clear();
    q.waiting.clear();
}

bool taken() {
    return Q().takers > 0;
}

bool Next(MeshPtr& mesh, TexturePtr& texture) {
    Queue& q = Q();
    mesh.reset();
    texture.reset();
    while (!q.pieces.empty()) {
        Piece p = std::move(q.pieces.front());
        q.pieces.pop_front();
        // Forgetting the id lets the same object be queued again later.
        q.waiting.erase(p.id);
        mesh = p.mesh.lock();
        texture = p.texture.lock();
        if (mesh || texture) return true;
    }
    return false;
}

std::size_t waiting() {
    return Q().pieces.size();
}

}  // namespace rl::UploadAhead
