// The menu as a user meets it: built from the built-in document on a real GL ES context (SDL's
// offscreen driver on Mesa), opened with the menu button and worked with the mouse through
// Dear ImGui, as the app does. Writes what it drew to menu.png in the working folder.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <filesystem>

#include "menu/MenuRowDriver.h"
#include "menu/MenuSceneFactory.h"
#include "menu/UIStateMachineFluid.h"
#include "platform/gpu/Window.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"
#include "settings/NavierStokesSettings.h"
#include "support/ManualHost.h"
#include "support/SdlEvents.h"

namespace {
// The viewport, the pixel index and the PNG stride all use this size, so they stay in step with
// the window when it changes.
constexpr int width = 540, height = 960;

struct MenuDraw : ::testing::Test, ManualHost {
    static inline Window* window = nullptr;
    static void SetUpTestSuite() {
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.headless = true;
        window = new Window(options);
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    std::filesystem::path folder = std::filesystem::temp_directory_path() / "vortelle-menu-draw";
    std::unique_ptr<PreferenceStore> store;
    UiSystem ui;
    NavierStokesSettings* settings = nullptr;
    MenuSceneFactory::Made made;

    void SetUp() override {
        std::filesystem::remove_all(folder);  // a first start: no stored settings
        store = std::make_unique<PreferenceStore>(folder);
        PreferenceStore::setInstance(store.get());
        settings = &scene.createObject(UIStateMachineFluid::mainCameraName).addComponent<NavierStokesSettings>();
        made = MenuSceneFactory::build(scene, scene.createObject("Canvas"), *settings);
        host.setFixedFrameDelta(1.0 / 60);
        host.render = [this] {
            glViewport(0, 0, width, height);
            glClearColor(0.9f, 0.3f, 0.1f, 1);  // a bright stand-in for the fluid
            glClear(GL_COLOR_BUFFER_BIT);
            ui.draw();
        };
        ASSERT_TRUE(ui.init(window->sdlWindow(), window->glContext()));
        scene.activate();
        frames(2);
    }
    void TearDown() override {
        PreferenceStore::setInstance(nullptr);
        store.reset();  // its last write lands before the folder goes
        std::filesystem::remove_all(folder);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(1.0 / 60);
            host.runFrame();
        }
    }
    void mouse(Uint32 type, Vector2 at) {
        ui.handleEvent(type == SDL_MOUSEMOTION ? SdlEvents::mouseMotion(int(at.x), int(at.y), SDL_BUTTON_LMASK)
                                               : SdlEvents::mouseButton(type, int(at.x), int(at.y)));
        frames(1);
    }
    void click(Vector2 at) {
        mouse(SDL_MOUSEMOTION, at);
        mouse(SDL_MOUSEBUTTONDOWN, at);
        mouse(SDL_MOUSEBUTTONUP, at);
    }
    // A finger drag from one point to another over a few frames, then the glide settles.
    void drag(Vector2 from, Vector2 to) {
        mouse(SDL_MOUSEMOTION, from);
        mouse(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= 10; ++i) mouse(SDL_MOUSEMOTION, from + (to - from) * (i / 10.0f));
        mouse(SDL_MOUSEBUTTONUP, to);
        frames(180);
    }
    static Vector2 centre(GameObject& o) {
        const UiRect& r = o.getComponent<RectTransform>()->rect;
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    std::array<int, 3> pixel(const std::vector<std::uint8_t>& frame, int x, int y) {
        size_t i = (size_t(y) * width + size_t(x)) * 4;
        return {frame[i], frame[i + 1], frame[i + 2]};
    }
};
}  // namespace

TEST_F(MenuDraw, TheMenuButtonOpensATranslucentPanelWhoseSliderWritesTheDocument) {
    EXPECT_FALSE(made.menu->menuWindow->activeSelf());
    click(centre(*made.menuButton));
    frames(20);  // the fade
    ASSERT_TRUE(made.menu->menuWindow->activeSelf());

    auto frame = window->readPixels();
    stbi_write_png("menu.png", width, height, 4, frame.data(), width * 4);
    Vector2 inside = centre(*made.menu->menuWindow->findChild("Window"));
    auto panel = pixel(frame, int(inside.x), int(inside.y));
    EXPECT_LT(panel[0], 200) << "the panel darkens the fluid";
    EXPECT_GT(panel[0], panel[2]) << "and lets it show through";

    // Far enough down the Fluid section to lie below the fold of the full-height panel.
    GameObject* speed = MenuRowDriver::findRow(*made.menu, "Fluid", "Force durability");
    ASSERT_NE(speed, nullptr);
    float before = settings->getFloat("Fluid", "Force durability");
    GameObject* slider = speed->findChild("Slider");
    EXPECT_TRUE(slider->getComponent<RectTransform>()->clip.empty()) << "below the fold at first";
    drag({inside.x, inside.y + 150}, {inside.x, inside.y - 150});
    float scrolled = made.menu->scrollView->getComponent<ScrollView>()->offset();
    EXPECT_GT(scrolled, 300) << "a drag scrolls, and the glide carries it further";
    // Bring the row to the middle of the view (the glide's distance is the view's own business).
    auto* view = made.menu->scrollView->getComponent<ScrollView>();
    const UiRect& viewRect = made.menu->scrollView->getComponent<RectTransform>()->rect;
    const UiRect& row = speed->getComponent<RectTransform>()->rect;
    view->setOffset(view->offset() + row.y - (viewRect.y + viewRect.height / 2));
    frames(2);
    const UiRect& track = slider->getComponent<RectTransform>()->clip;
    ASSERT_FALSE(track.empty()) << "the row is in view";
    stbi_write_png("menu-scrolled.png", width, height, 4, window->readPixels().data(), width * 4);
    click({track.x + track.width * 0.9f, track.y + track.height / 2});
    const auto* param = settings->parameter("Fluid", "Force durability");
    float from = (*param)["from"].get<float>(), to = (*param)["to"].get<float>();
    EXPECT_NE(settings->getFloat("Fluid", "Force durability"), before);
    EXPECT_GT(settings->getFloat("Fluid", "Force durability"), from + (to - from) * 0.8f);
}
