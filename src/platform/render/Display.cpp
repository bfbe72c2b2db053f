/*
 * Holds one surface size for the whole program and raises any width or height below 1 to 1.
 */
#include "platform/render/Display.h"

#include <algorithm>

namespace rl {
namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace

int Display::width() {
    return g_width;
}
int Display::height() {
    return g_height;
}
void Display::SetSize(int w, int h) {
    g_width = std::max(1, w);
    g_height = std::max(1, h);
}

}  // namespace rl
