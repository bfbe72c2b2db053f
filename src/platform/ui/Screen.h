#pragma once
// The screen the interface is laid out on, in pixels. The same size as the surface the cameras draw
// into (render/Display.h): the window's drawable area, or the headless screen, 1280 x 720 unless set.
// The backend and tests set it; canvases follow it in their next layout.
namespace rl {

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);  // each at least 1
    // Pixels per inch; 160 unless the backend knows better.
    static float dpi();
    static void SetDpi(float dpi);
};

}  // namespace rl
