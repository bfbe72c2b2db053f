#pragma once
// The size in pixels of the surface the cameras draw into: the window's drawable area, or the
// headless screen (1280 x 720 unless set). The backend keeps it up to date.
namespace rl {

class Display {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);  // each at least 1
};

}  // namespace rl
