// Draws a small interface through Dear ImGui on a real GL ES context (SDL's offscreen driver on
// Mesa) and drives it with SDL events, as the app does.
#include <gtest/gtest.h>

#include <cmath>

#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include "platform/gpu/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayout.h"
#include "support/CanvasHost.h"
#include "support/PixelRegion.h"
#include "support/SdlEvents.h"

namespace {

struct UiDrawFixture : ::testing::Test, CanvasHost {
    static inline Window* window = nullptr;
    static void SetUpTestSuite() {
        WindowOptions options;
        // The viewport, the pixel index and the finger positions repeat these numbers and must
        // change with them.
        options.width = 400;
        options.height = 800;
        options.headless = true;
        window = new Window(options);
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    UiSystem ui;

    void SetUp() override {
        scene.activate();
        host.setFixedFrameDelta(1.0 / 60);
        host.render = [this] {
            glViewport(0, 0, 400, 800);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            ui.draw();
        };
        ASSERT_TRUE(ui.init(window->sdlWindow(), window->glContext()));
    }
    void mouse(Uint32 type, int x, int y) {
        ui.handleEvent(type == SDL_MOUSEMOTION ? SdlEvents::mouseMotion(x, y) : SdlEvents::mouseButton(type, x, y));
    }
    // RGBA at a window pixel (top-left origin).
    std::array<int, 3> pixel(int x, int y) {
        auto pixels = window->readPixels();
        size_t i = (size_t(y) * 400 + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

TEST_F(UiDrawFixture, DrawsPanelsAndTextAndClicksButtons) {
    make("Menu", nullptr, {0, 400}, {400, 400}).addComponent<Panel>().color = Color(0.2f, 0.2f, 0.8f, 1);
    GameObject& ok = make("Ok", nullptr, {100, 100}, {200, 60});
    int clicks = 0;
    ok.addComponent<Button>().onClick = [&] { ++clicks; };
    GameObject& caption = make("Caption", &ok, {0, 0}, {200, 60});
    auto& label = caption.addComponent<Label>();
    label.text = "Load";
    label.align = Label::Align::Center;

    host.runFrame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    auto panel = pixel(200, 600);
    EXPECT_GT(panel[2], 150);
    EXPECT_EQ(pixel(200, 300), (std::array<int, 3>{0, 0, 0}));
    // Text pixels: something bright inside the caption's rectangle.
    auto frame = window->readPixels();
    long bright = PixelRegion(frame, 400, 800, 4).part(100, 100, 300, 160).count([](auto p) { return p[0] > 200; });
    EXPECT_GT(bright, 20);

    // A press and release within one frame still clicks; a press that starts elsewhere does not.
    mouse(SDL_MOUSEBUTTONDOWN, 200, 130);
    mouse(SDL_MOUSEBUTTONUP, 200, 130);
    frames(3);
    EXPECT_EQ(clicks, 1);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    host.runFrame();
    mouse(SDL_MOUSEMOTION, 200, 130);
    host.runFrame();
    mouse(SDL_MOUSEBUTTONUP, 200, 130);
    host.runFrame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiDrawFixture, SliderFollowsTheFingerAndTheEventReportsIt) {
    GameObject& row = make("Slider", nullptr, {50, 50}, {300, 48});
    auto& slider = row.addComponent<Slider>();
    std::vector<float> seen;
    slider.onValueChanged = [&](float v) { seen.push_back(v); };
    host.runFrame();
    EXPECT_TRUE(ui.handleEvent(SdlEvents::finger(SDL_FINGERDOWN, 60 / 400.0f, 74 / 800.0f)));  // over the slider: the interface's
    host.runFrame();
    EXPECT_TRUE(ui.handleEvent(SdlEvents::finger(SDL_FINGERMOTION, 0.9f, 74 / 800.0f)));
    host.runFrame();
    ui.handleEvent(SdlEvents::finger(SDL_FINGERUP, 0.9f, 74 / 800.0f));
    host.runFrame();
    ASSERT_FALSE(seen.empty());
    EXPECT_GT(slider.value(), 0.9f);
    EXPECT_FLOAT_EQ(seen.back(), slider.value());

    EXPECT_FALSE(ui.handleEvent(SdlEvents::finger(SDL_FINGERDOWN, 0.5f, 0.5f)));  // the fluid's
}

TEST_F(UiDrawFixture, DraggingAScrollViewScrollsWithoutClicking) {
    GameObject& view = make("ScrollView", nullptr, {0, 0}, {400, 400});
    auto& scroll = view.addComponent<ScrollView>();
    GameObject& content = make("Content", &view, {0, 0}, {0, 0});
    content.getComponent<RectTransform>()->anchorMax = {1, 0};
    content.addComponent<VerticalLayout>();
    int clicks = 0;
    for (int i = 0; i < 30; ++i)
        make("Row", &content, {0, 0}, {0, 48}).addComponent<Button>().onClick = [&] { ++clicks; };
    host.runFrame();
    mouse(SDL_MOUSEBUTTONDOWN, 200, 300);
    host.runFrame();
    for (int y = 280; y >= 100; y -= 20) {
        mouse(SDL_MOUSEMOTION, 200, y);
        host.runFrame();
    }
    mouse(SDL_MOUSEBUTTONUP, 200, 100);
    host.runFrame();
    float released = scroll.offset();
    EXPECT_GT(released, 150);
    frames(10);
    EXPECT_GT(scroll.offset(), released);  // it glides on
    EXPECT_EQ(clicks, 0);
}

// A slider whose filled bar is a hair over twice its corner radius wide asks ImGui for a corner
// radius of less than a millionth of a pixel, which ImGui 1.86 divides by zero on (it took the
// page down while a menu scrolled). Every value a float can hold around there draws.
TEST_F(UiDrawFixture, ASliderDrawsAtEveryValueNearItsRoundingsEdge) {
    GameObject& row = make("Slider", nullptr, {0, 50}, {300, 48});
    auto& slider = row.addComponent<Slider>();
    float value = 2.0f / 272;  // the bar: 2 pixels of a 272-pixel track (knobs of 14 at each end)
    value = std::nextafter(value, 0.0f);
    for (int i = 0; i < 24; ++i, value = std::nextafter(value, 1.0f)) {
        slider.setValueWithoutNotify(value);
        host.runFrame();
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
