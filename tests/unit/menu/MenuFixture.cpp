/*
 * Gives each test a menu built afresh over process-wide state that points at the test's own
 * values: screen size, display metrics, resource root and preference store. SetUp sets these
 * before the factory builds the interface, but does not start the menu; a test does that through
 * start() once it has chosen the document. rowList() and stored() then read the outcome back from
 * the live rows and from the store.
 */
#include "MenuFixture.h"

#include <stb_image_write.h>

#include <random>

#include "menu/SectionName.h"
#include "platform/gpu/GpuEnabled.h"
#include "platform/gpu/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/ui/DisplayMetrics.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

void MenuFixture::SetUp() {
    GpuEnabled::set(false);
    Screen::setOverride(1080, 1920);
    DisplayMetrics::setOverride(0);
    // The random suffix keeps test processes that run side by side out of each other's folders.
    std::random_device seed;
    folder = std::filesystem::temp_directory_path() / ("vortelle-menu-" + std::to_string(seed()));
    std::filesystem::create_directories(folder / "res");
    Resources::setRoot(folder / "res");
    store = std::make_unique<PreferenceStore>(folder / "data");
    PreferenceStore::setInstance(store.get());
    // These dates are static and would otherwise carry over from the test before.
    UIStateMachineFluid::startDate = UIStateMachineFluid::today = 0;

    camera = &scene.createObject(UIStateMachineFluid::mainCameraName);
    settings = &camera->addComponent<NavierStokesSettings>();
    GameObject& canvas = scene.createObject("Canvas");
    made = MenuSceneFactory::build(scene, canvas, *settings);
    menu = made.menu;
}

void MenuFixture::TearDown() {
    // The static instance is a bare pointer to the store, so it is cleared before the store dies.
    PreferenceStore::setInstance(nullptr);
    store.reset();
    Resources::setRoot({});
    DisplayMetrics::clearOverride();
    Screen::clearOverride();
    std::filesystem::remove_all(folder);
}

void MenuFixture::start(const Json& document) {
    settings->settingsObj = std::make_unique<Json>(document);
    menu->start();
}

MenuFixture::Json MenuFixture::documentWith(const Json& sections) {
    Json a = {{"name", "A"}, {"value", {{"Fluid", {{"Speed", {{"type", "float"}, {"from", 0}, {"to", 1}, {"current", 0.1}}}}}}}};
    Json b = {{"name", "B"}, {"value", {{"Fluid", {{"Speed", {{"type", "float"}, {"from", 0}, {"to", 1}, {"current", 0.9}}}}}}}};
    Json doc;
    doc["sections"] = sections;
    // "current" holds a whole copy of preset A, not a reference into "all".
    doc["Presets"]["Choose ..."] = {{"type", "list"}, {"all", Json::array({a, b})}, {"current", a}};
    return doc;
}

std::vector<std::string> MenuFixture::rowList() const {
    std::vector<std::string> list;
    for (GameObject* r : menu->contentWrapper->children()) {
        if (r->destroyed() || !r->activeSelf()) continue;
        auto* caption = r->findChild("ParamName") ? r->findChild("ParamName")->getComponent<Label>() : nullptr;
        std::string label = caption ? caption->text : "";
        std::string kind = "contact";
        // The child's name becomes the kind as written, as in "Slider:Speed"; the last match wins.
        for (const char* child : {"Slider", "Toggle", "Dropdown", "Selector", "ChoosenColor", "Ok", "InputField"})
            if (r->findChild(child)) kind = child;
        if (!r->findChild("ParamName") && r->getComponent<Label>()) {
            kind = "heading";
            label = r->getComponent<Label>()->text;
        }
        list.push_back(kind + ":" + label);
    }
    return list;
}

MenuFixture::Json MenuFixture::stored() const {
    std::string text = store->getString("settings");
    // Json::parse throws on empty text, so an empty store gives null.
    return text.empty() ? Json() : Json::parse(text);
}

void MenuFixture::writePicture(const std::string& name, int w, int h) {
    std::vector<unsigned char> pixels(size_t(w) * h * 4, 200);
    auto path = folder / "res" / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4));
}
