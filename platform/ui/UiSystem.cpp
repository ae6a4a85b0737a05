#include "platform/ui/UiSystem.h"

#include <SDL2/SDL.h>
#include <GLES3/gl3.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Screen.h"
#include "platform/gpu/Window.h"
#include "platform/resources/Resources.h"
#include "platform/sys/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenNotifier.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiFontGlyphs.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/ScreenKeyboard.h"

namespace {
UiSystem* live = nullptr;

// Every canvas of the host's activated scenes, in drawing order.
std::vector<GameObject*> canvases() {
    std::vector<GameObject*> found;
    if (!Host::exists()) return found;
    for (const auto& scene : Host::current().scenes()) {
        if (!scene->activated()) continue;
        for (const auto& object : scene->objects())
            if (!object->destroyed() && object->activeInHierarchy() && object->getComponent<Canvas>())
                found.push_back(object.get());
    }
    std::stable_sort(found.begin(), found.end(), [](GameObject* a, GameObject* b) {
        return a->getComponent<Canvas>()->sortOrder < b->getComponent<Canvas>()->sortOrder;
    });
    return found;
}

void layoutAll(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) UiLayout::layout(*root, float(Screen::width()), float(Screen::height()));
}

// drawNode's working lists: each call pushes its controls and children above its callers' and
// drops them on return, so a frame draws without allocating. Entries are read by index, as a nested
// call may grow (and move) the storage.
struct DrawScratch {
    std::vector<UiControl*> controls;
    std::vector<GameObject*> children;  // a copy: handlers may add or remove rows
};
DrawScratch scratch;

// The top shown modal panel of this frame, until drawing reaches it: everything drawn before it
// lies beneath it and takes no input.
GameObject* modalAhead = nullptr;

bool visible(const GameObject& object) {
    auto* animator = object.getComponent<PanelAnimator>();
    return !object.destroyed() && object.activeSelf() && (!animator || animator->visibility() > 0);
}

// The last modal panel in drawing order that is on screen (the one on top), or null.
GameObject* topModal(GameObject& object, GameObject* found) {
    if (!visible(object)) return found;
    if (auto* panel = object.getComponent<Panel>(); panel && panel->enabled && panel->modal) found = &object;
    for (GameObject* child : object.children()) found = topModal(*child, found);
    return found;
}

// Beneath a modal panel controls draw as they are but take no input: the pointer is away while
// they are drawn, before and after their children (a scroll view takes its drags then, and a drag
// on the colour picker must not scroll the menu beneath it). ImGui's disabled flag would also
// change their look.
template <typename Step>
void drawBeneathModal(Step&& step) {
    struct PointerAway {
        ImVec2 saved = ImGui::GetIO().MousePos;
        PointerAway() { ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX); }
        ~PointerAway() { ImGui::GetIO().MousePos = saved; }  // also when a handler throws
    } away;
    step();
}

void drawNode(GameObject& object, const UiRect& parentRect, float parentPpu, float alpha) {
    if (object.destroyed() || !object.activeSelf()) return;
    if (auto* animator = object.getComponent<PanelAnimator>()) alpha *= animator->visibility();
    if (alpha <= 0) return;
    if (&object == modalAhead) modalAhead = nullptr;
    auto* t = object.getComponent<RectTransform>();
    UiDrawContext context{t ? t->rect : parentRect, t ? t->pixelsPerUnit : parentPpu, alpha};
    const size_t firstControl = scratch.controls.size();
    bool takesNoInput = false;
    for (const auto& c : object.components())
        if (auto* control = dynamic_cast<UiControl*>(c.get()); control && control->enabled) {
            scratch.controls.push_back(control);
            takesNoInput = takesNoInput || !control->interactable;
        }
    const size_t endControl = scratch.controls.size();
    // A control that takes no input shows it on its caption too.
    float childAlpha = takesNoInput ? alpha * UiStyle::disabledAlpha : alpha;

    ImGui::PushID(&object);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha);
    // An event handler that throws must not leave ImGui's stacks unbalanced.
    auto guarded = [&](auto&& step) {
        try {
            step();
        } catch (const std::exception& error) {
            Log::write(std::string("Exception in interface event of ") + object.name() + ": " + error.what());
        }
    };
    for (size_t i = firstControl; i < endControl; ++i)
        guarded([&] {
            if (modalAhead) drawBeneathModal([&] { scratch.controls[i]->draw(context); });
            else scratch.controls[i]->draw(context);
        });
    const size_t firstChild = scratch.children.size();
    scratch.children.insert(scratch.children.end(), object.children().begin(), object.children().end());
    const size_t endChild = scratch.children.size();
    for (size_t i = firstChild; i < endChild; ++i)
        drawNode(*scratch.children[i], context.rect, context.pixelsPerUnit, childAlpha);
    scratch.children.resize(firstChild);
    for (size_t i = endControl; i-- > firstControl;)
        guarded([&] {
            if (modalAhead) drawBeneathModal([&] { scratch.controls[i]->drawAfterChildren(context); });
            else scratch.controls[i]->drawAfterChildren(context);
        });
    scratch.controls.resize(firstControl);
    ImGui::PopStyleVar();
    ImGui::PopID();
}

void applyStyle() {
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0, 0);
    style.WindowBorderSize = 0;
    style.PopupRounding = 8;
    style.PopupBorderSize = 0;
    style.TouchExtraPadding = ImVec2(0, 0);
    style.DisabledAlpha = UiStyle::disabledAlpha;
    style.Colors[ImGuiCol_Header] = ImVec4(0.30f, 0.72f, 0.95f, 0.45f);
    style.Colors[ImGuiCol_HeaderHovered] = ImVec4(0.30f, 0.72f, 0.95f, 0.30f);
    style.Colors[ImGuiCol_HeaderActive] = ImVec4(0.30f, 0.72f, 0.95f, 0.60f);
    style.Colors[ImGuiCol_FrameBgHovered] = style.Colors[ImGuiCol_FrameBg];  // nothing depends on hovering
}
}  // namespace

UiSystem::UiSystem() { live = this; }

UiSystem::~UiSystem() {
    GpuContext::removeListener(restoreListener);
    if (ready) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (live == this) live = nullptr;
}

UiSystem* UiSystem::current() { return live; }

bool UiSystem::init(SDL_Window* sdlWindow, void* glContext) {
    if (ready) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout comes from the tree, nothing to remember
    io.LogFilename = nullptr;
    applyStyle();
    if (!ImGui_ImplSDL2_InitForOpenGL(sdlWindow, glContext) || !ImGui_ImplOpenGL3_Init("#version 300 es")) {
        Log::write("The interface could not start");
        ImGui::DestroyContext();
        return false;
    }
    // The GL3 backend's start leaves an invalid-enum behind; our own GL checks must not see it.
    while (glGetError() != GL_NO_ERROR) {}
    window = sdlWindow;
    ready = true;
    // A context made anew holds none of the interface's objects: the next frame makes them again.
    // The renderer starts over whole: it remembers the sizes of the buffers it had.
    restoreListener = GpuContext::addListener([] {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplOpenGL3_Init("#version 300 es");
        while (glGetError() != GL_NO_ERROR) {}
        Image::uploadAgainAll();
    });
    return true;
}

float UiSystem::pointerScale() const { return Window::instance() ? Window::instance()->pixelsPerPoint() : 1.0f; }

void UiSystem::trackPointer(const SDL_Event& event, bool& consumed) {
    float W = float(Screen::width()), H = float(Screen::height());
    auto press = [&](Vector2 at) {
        pointer = at;
        pointerDown = pressLatch = true;
        pressCaptured = isOverInterface(at);
        freshPress = true;
        pressPoint = at;
        consumed = pressCaptured;
    };
    auto release = [&] {
        pointerDown = false;
        consumed = pressCaptured;
        pressCaptured = false;
    };
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || fingerPointer) return;
        pointer = Vector2(float(event.motion.x), float(event.motion.y)) * pointerScale();
        consumed = pressCaptured;
        return;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || fingerPointer) return;
        press(Vector2(float(event.button.x), float(event.button.y)) * pointerScale());
        return;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || fingerPointer) return;
        release();
        return;
    case SDL_FINGERDOWN:
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerPointer) return;
        fingerPointer = true;
        pointerFinger = event.tfinger.fingerId;
        press({event.tfinger.x * W, event.tfinger.y * H});
        return;
    case SDL_FINGERMOTION:
        if (!fingerPointer || event.tfinger.fingerId != pointerFinger) return;
        pointer = {event.tfinger.x * W, event.tfinger.y * H};
        consumed = pressCaptured;
        return;
    case SDL_FINGERUP:
        if (!fingerPointer || event.tfinger.fingerId != pointerFinger) return;
        pointer = {event.tfinger.x * W, event.tfinger.y * H};
        fingerPointer = false;
        release();
        return;
    default:
        return;
    }
}

bool UiSystem::handleEvent(const SDL_Event& event) {
    bool consumed = false;
    trackPointer(event, consumed);
    if (!ready) return consumed;
    switch (event.type) {
    case SDL_MOUSEWHEEL:
        ImGui_ImplSDL2_ProcessEvent(&event);
        return isOverInterface(pointer);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        ImGui_ImplSDL2_ProcessEvent(&event);
        return ImGui::GetIO().WantTextInput;
    case SDL_WINDOWEVENT:
        ImGui_ImplSDL2_ProcessEvent(&event);
        return false;
    default:
        return consumed;  // pointer input is fed to ImGui by draw(), from our own tracking
    }
}

void UiSystem::updateFont(float pixelsPerUnit) {
    float wanted = std::round(UiStyle::fontSize * pixelsPerUnit);
    if (fontPixels > 0 && std::fabs(wanted - fontPixels) < fontPixels * 0.1f) return;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    auto file = Resources::find("fonts/UiFont", {".ttf"});
    if (!file || !io.Fonts->AddFontFromFileTTF(file->string().c_str(), wanted, nullptr, UiFontGlyphs::ranges())) {
        ImFontConfig config;
        config.SizePixels = wanted;
        io.Fonts->AddFontDefault(&config);
    }
    ImGui_ImplOpenGL3_DestroyDeviceObjects();  // the next frame uploads the new atlas
    fontPixels = wanted;
}

void UiSystem::draw() {
    ScreenNotifier::poll();
    if (!ready) return;
    std::vector<GameObject*> roots = canvases();
    float ppu = 1;
    for (GameObject* root : roots) ppu = std::max(ppu, root->getComponent<Canvas>()->pixelsPerUnit());
    updateFont(ppu);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Our layout is in drawable pixels and the pointer comes from our own event tracking, so the
    // same path serves the mouse, real touches and scripted touches.
    io.DisplaySize = ImVec2(float(Screen::width()), float(Screen::height()));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.MousePos = ImVec2(pointer.x, pointer.y);
    io.MouseDown[0] = pointerDown || pressLatch;
    for (int b = 1; b < 5; ++b) io.MouseDown[b] = false;
    pressLatch = false;
    if (Host::exists() && Host::current().time().deltaTime > 0) io.DeltaTime = Host::current().time().deltaTime;

    ImGui::NewFrame();
    if (std::exchange(listClosing, false)) ImGui::ClosePopupToLevel(0, true);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##interface", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse);
    layoutAll(roots);
    GameObject* modal = nullptr;
    for (GameObject* root : roots)
        for (GameObject* child : root->children()) modal = topModal(*child, modal);
    modalAhead = modal;
    for (GameObject* root : roots) {
        float rootPpu = root->getComponent<Canvas>()->pixelsPerUnit();
        UiRect screen{0, 0, io.DisplaySize.x, io.DisplaySize.y};
        std::vector<GameObject*> children = root->children();
        for (GameObject* child : children) drawNode(*child, screen, rootPpu, 1);
    }
    modalAhead = nullptr;
    // Dismissed after drawing: in this frame the press met only inert controls beneath the panel.
    if (freshPress && modal) dismissOnOutsidePress(*modal);
    freshPress = false;
    ImGui::End();
    ScreenKeyboard::want(io.WantTextInput);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The GL3 backend asks for desktop-only state (the polygon mode) on every draw; on GL ES that
    // raises invalid-enum. Clear it so the error checks of the code after us stay meaningful.
    while (glGetError() != GL_NO_ERROR) {}
}

void UiSystem::dismissOnOutsidePress(GameObject& modal) {
    auto* rect = modal.getComponent<RectTransform>();
    auto* panel = modal.getComponent<Panel>();
    if (!panel || !panel->onDismiss || (rect && rect->rect.contains(pressPoint))) return;
    std::function<void()> dismiss = panel->onDismiss;  // it may rebuild the tree that holds the panel
    try {
        dismiss();
    } catch (const std::exception& error) {
        Log::write(std::string("Exception in interface event of ") + modal.name() + ": " + error.what());
    }
}

bool UiSystem::closeOpenList() {
    if (!ready) return false;
    // Only a list drawn open in the last frame: one whose menu has gone since is no list in view.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    bool shown = false;
    for (const ImGuiPopupData& popup : g.OpenPopupStack) shown = shown || (popup.Window && popup.Window->Active);
    if (shown) listClosing = true;
    return shown;
}

bool UiSystem::isOverInterface(Vector2 windowPixel) {
    std::vector<GameObject*> roots = canvases();
    layoutAll(roots);
    for (GameObject* root : roots)
        if (UiLayout::hit(*root, windowPixel)) return true;
    return false;
}
