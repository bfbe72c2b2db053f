#pragma once
// Under the address sanitizer, marks every shared library loaded so far as never to be unloaded.
// The OpenGL driver is loaded with the window and unloaded again when it closes; what it still held in
// its own globals then looks leaked to the leak check at exit, with a stack that names no library. Kept
// loaded, the driver's memory stays reachable and any real leak of ours is reported as it is.
// Does nothing in other builds.
namespace rl {

void KeepLibrariesLoaded();

}  // namespace rl
