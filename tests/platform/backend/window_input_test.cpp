// [Backend][Window] Window events become the game's input: the left mouse button is touch 0 (y from
// the bottom), fingers are further touches, Escape is the back key, the wheel moves the slider, and
// closing the window quits. Events are pushed into SDL's queue of an offscreen window.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "platform/backend/sdl_gl/SdlGlBackend.h"
#include "platform/core/World.h"
#include "platform/device/CommandLine.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace rl {
namespace {

// Each test gets its own World and backend. The World is declared first because the backend is
// built on a reference to it, and members are destroyed in reverse order, so the backend goes
// before the World it refers to.
struct WindowInput : ::testing::Test {
    World world;
    SdlGlBackend backend{world};
    void SetUp() override {
        // The last argument 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Input::Reset();
        CommandLine options;
        options.width = 800;
        options.height = 600;
        backend.openSound = false;
        std::string error;
        // A skip in SetUp also skips the test body, while TearDown still runs.
        if (!backend.Open(options, error)) GTEST_SKIP() << "no OpenGL 3.3 on this machine: " << error;
    }
    void TearDown() override { Input::Reset(); }
    // SDL copies the event into its queue, so the parameter may die here. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // SDL_Event is a union, so only the member that belongs to the type is filled; the rest stays
    // zero. y is given as SDL counts it, from the top.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    void Frame() { backend.StepFrame(1.0f / 60.0f); }
};

TEST_F(WindowInput, MouseFingersAndKeys) {
    // The positions expected below are worked out from a window of 800 by 600.
    ASSERT_EQ(Display::width(), 800);
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_RIGHT));  // only the left button touches
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // 50 from the top is 600 - 50 = 550 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 550));
    Push(Mouse(SDL_MOUSEMOTION, 120, 60));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The touch goes from (100, 550) to (120, 540), so moving down the window gives a negative y.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, -10));
    // The release and the new finger fall in the same frame: an ended touch is still listed for
    // that frame, which makes two.
    Push(Mouse(SDL_MOUSEBUTTONUP, 120, 60));
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window: 0.5 * 800 = 400, and (1 - 0.25) * 600
    // = 450 from the bottom. SDL's id 77 becomes finger 1, as 0 is the mouse.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(400, 450));
    Push(Mouse(SDL_MOUSEMOTION, 10, 10));  // no button held: no touch
    // The same id, 77, ends the finger's touch. The mouse's touch went with the frame before, so
    // the finger is now at index 0.
    finger.type = SDL_FINGERUP;
    Push(finger);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    Frame();
    EXPECT_TRUE(Input::BackPressed());
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    key.key.repeat = 1;  // a held key repeating is not pressed again
    Push(key);
    Frame();
    EXPECT_FALSE(Input::BackPressed());
    // No key-up was pushed, so the key still counts as held although the press itself is over.
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(WindowInput, WheelMovesTheSliderAndClosingQuits) {
    auto* canvasObject = world.CreateObject("Canvas");
    RectTransform::Of(*canvasObject);
    canvasObject->AddComponent<Canvas>();
    auto* zoom = world.CreateObject("ZoomSlider", canvasObject);
    RectTransform::Of(*zoom).SetSizeDelta({80, 600});
    zoom->AddComponent<Image>();
    auto* slider = zoom->AddComponent<Slider>();
    slider->direction = Slider::Direction::BottomToTop;
    slider->SetMinValue(1);
    slider->SetMaxValue(11);
    slider->SetValue(2);
    Frame();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 3;
    Push(wheel);
    Frame();
    // Three notches up from 2 give 5, one down then gives 4: a notch is worth 1 on this range.
    EXPECT_FLOAT_EQ(slider->value(), 5);
    wheel.wheel.y = -1;
    Push(wheel);
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 4);
    slider->interactable = false;  // a slider that cannot be used stays
    // The event still holds -1, which would take a usable slider to 3.
    Push(wheel);
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 4);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_EQ(backend.Run(100), 1);
    EXPECT_TRUE(world.quitRequested());
}

}  // namespace
}  // namespace rl
