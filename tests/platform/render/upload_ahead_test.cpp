// [Render] What waits to be copied to the GPU ahead of its first draw: kept only while a renderer takes
// it, once each, never an empty mesh or picture, and never keeping alive what the game has dropped.
#include <gtest/gtest.h>

#include "platform/render/UploadAhead.h"

namespace rl {
namespace {

std::vector<std::uint64_t> Drain() {
    std::vector<std::uint64_t> ids;
    MeshPtr mesh;
    TexturePtr texture;
    while (UploadAhead::Next(mesh, texture)) {
        EXPECT_NE(!mesh, !texture) << "one of the two";
        ids.push_back(mesh ? mesh->id.value() : texture->id.value());
    }
    return ids;
}

TEST(UploadAhead, WaitsOnlyWhileARendererTakesIt) {
    ASSERT_FALSE(UploadAhead::taken());
    UploadAhead::Add(Mesh::Box());
    EXPECT_EQ(UploadAhead::waiting(), 0u) << "headless: nothing is kept";

    UploadAhead::StartTaking();
    UploadAhead::StartTaking();
    UploadAhead::Add(Mesh::Box());
    UploadAhead::StopTaking();
    EXPECT_EQ(UploadAhead::waiting(), 1u) << "another renderer still takes it";
    UploadAhead::StopTaking();
    EXPECT_FALSE(UploadAhead::taken());
    EXPECT_EQ(UploadAhead::waiting(), 0u) << "the last renderer gone, what waited is dropped";
}

TEST(UploadAhead, OnceEachInOrderSkippingTheEmptyAndTheDropped) {
    UploadAhead::StartTaking();
    const MeshPtr box = Mesh::Box();
    const TexturePtr picture = Texture::Solid(4, 4, 0xffffffff);
    auto lazy = std::make_shared<Mesh>();
    lazy->make = [](Mesh& m) { m = *Mesh::Box(); };
    MeshPtr dropped = Mesh::Box();
    UploadAhead::Add(box);
    UploadAhead::Add(MeshPtr{});
    UploadAhead::Add(std::make_shared<Mesh>());
    UploadAhead::Add(lazy);  // made only if it is ever needed: not by this
    UploadAhead::Add(std::make_shared<Texture>());
    UploadAhead::Add(dropped);
    UploadAhead::Add(picture);
    UploadAhead::Add(box);
    UploadAhead::Add(picture);
    dropped.reset();
    EXPECT_EQ(Drain(), (std::vector<std::uint64_t>{box->id.value(), picture->id.value()}));
    EXPECT_TRUE(lazy->vertices.empty());

    UploadAhead::Add(box);
    EXPECT_EQ(UploadAhead::waiting(), 1u) << "once taken, it may be handed over again";
    UploadAhead::StopTaking();
}

}  // namespace
}  // namespace rl
