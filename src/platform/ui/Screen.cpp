/*
 * Forwards the size to Display, which holds it, after raising each side to at least 1; only the
 * dpi is kept here, and zero or less resets it to 160.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/render/Display.h"

namespace rl {
namespace {
float g_dpi = 160;
}

int Screen::width() {
    return Display::width();
}
int Screen::height() {
    return Display::height();
}
void Screen::SetSize(int w, int h) {
    Display::SetSize(std::max(1, w), std::max(1, h));
}
float Screen::dpi() {
    return g_dpi;
}
void Screen::SetDpi(float dpi) {
    g_dpi = dpi > 0 ? dpi : 160;
}

}  // namespace rl
