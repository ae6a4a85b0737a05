// Start-up: the image lists, fitting the panel to the screen, the first build, the on-screen and
// audio switches, the one-time rating prompt and the three links.
#include "menu/UIStateMachineFluid.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/engine/GameObject.h"
#include "media/MediaMessage.h"
#include "platform/engine/Host.h"
#include "platform/engine/Scene.h"
#include "platform/gpu/Screen.h"
#include "platform/gpu/Texture.h"
#include "platform/input/Accelerometer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/sys/LinkOpener.h"
#include "platform/sys/LocalDateTime.h"
#include "platform/sys/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DisplayMetrics.h"
#include "platform/ui/PanelAnimator.h"
#include "shell/Tutorial.h"
#include "platform/ui/RectTransform.h"
#include "settings/JsonReader.h"
#include "settings/NavierStokesSettings.h"
#include "simulation/NavierStokesSim.h"

// Both dates count seconds. startDate stays 0 until SetStartDate has run, so GetDaysPassed gives a
// meaningful number only after it.
std::int64_t UIStateMachineFluid::startDate = 0;
std::int64_t UIStateMachineFluid::today = 0;

namespace {
RectTransform* rectOf(GameObject* object) { return object ? object->getComponent<RectTransform>() : nullptr; }

GameObject* firstLiveChild(GameObject* object) {
    if (!object) return nullptr;
    // A destroyed child can still be in the list, so the first one is not simply taken.
    for (GameObject* child : object->children())
        if (!child->destroyed()) return child;
    return nullptr;
}
}  // namespace

void UIStateMachineFluid::start() {
    loadImages();
    // The positions must be noted before the first ResolutionChanged, which adds the inset to
    // them. An object at x 40 with an inset of 20 then lands at 60 on every call, not at 80 on the
    // second. An object without a RectTransform gets a zero entry, which keeps the two lists in
    // step by index.
    sideOrigins.clear();
    for (GameObject* side : guiObjectsOnSide) {
        RectTransform* rect = rectOf(side);
        Vector2 position = rect ? rect->position : Vector2{};
        sideOrigins.push_back(position);
        prevGUIPos = position;
    }
    resolutionSubscription = ScreenNotifier::onResolutionChanged([this](Vector2 size) { ResolutionChanged(size); });
    // The first layout is made by hand, without waiting for a change of size.
    ResolutionChanged({float(Screen::width()), float(Screen::height())});
    hasStarted = true;
    createMenuItems();
    applyStartupSwitches();
    // A missing store or an unreadable date throws; caught here, it costs only the prompt, and a
    // link waiting below is still opened.
    try {
        runRatingPrompt();
    } catch (const std::exception&) {
        Log::write("While setting date there was a problem");
    }
    // The exchange empties the member before the link is opened, so it is used once.
    if (!lookLinkAtStart.empty()) openLookLink(std::exchange(lookLinkAtStart, std::string()));
}

void UIStateMachineFluid::update() {
    // Tilt that cannot work says so once, whenever the sensor's answer came.
    if (std::string notice = Accelerometer::takeNotice(); !notice.empty()) MediaMessage::show(notice);
    // A change the store could not keep is gone at the next start: the user hears of it at once.
    if (PreferenceStore* store = PreferenceStore::instance())
        if (auto failure = store->takeWriteFailure()) MediaMessage::show("Settings could not be saved: " + *failure, 6);
    refreshAdaptedNote();
    // The menu's own dialogs go when the menu goes, however it was closed.
    auto* menuAnimator = menuWindow ? menuWindow->getComponent<PanelAnimator>() : nullptr;
    if (!menuAnimator || menuAnimator->isShown()) return;
    auto* picker = colorPickerPanel ? colorPickerPanel->getComponent<PanelAnimator>() : nullptr;
    if (picker && picker->isShown()) picker->hide();
    auto* question = confirmPanel ? confirmPanel->getComponent<PanelAnimator>() : nullptr;
    if (question && question->isShown() && !replaceAskedForLook) answerReplace(false);
}

// Puts an empty subscription over the one taken in start, whose callback holds this object's
// address.
void UIStateMachineFluid::onDestroy() { resolutionSubscription = ScreenNotifier::Subscription(); }

// --- Image lists -------------------------------------------------------------------------------

void UIStateMachineFluid::loadImages() {
    gradientImages.clear();
    textureImages.clear();
    loadImageList("Gradient", "", gradientImages);
    loadImageList("Pos. based gradient", "Textures/", textureImages);
}

void UIStateMachineFluid::loadImageList(const char* paramName, const std::string& prefix,
                                        std::vector<std::unique_ptr<Texture>>& into) {
    const Json* all = JsonReader::at(document(), {"sections", "Color", paramName, "all"});
    for (const Json& entry : JsonReader::elements(all)) {
        // For the position-based list an index of 3 gives "Textures/3"; an entry without an index
        // leaves just the prefix.
        std::string name = prefix + JsonReader::toText(JsonReader::member(&entry, "index")).value_or("");
        auto texture = Texture::fromResource(name);
        // A missing picture keeps its place, so positions still match the document's entries.
        if (!texture) Log::write("Menu picture not found: " + name);
        // May add a null pointer, so users of these lists must test an entry before using it.
        into.push_back(std::move(texture));
    }
}

// --- Switches read once at start ------------------------------------------------------------------

void UIStateMachineFluid::applyStartupSwitches() {
    if (!Settings) return;
    // Only departures from the scene's own state are applied: buttons and music are switched off
    // here but not on, and "Waves only" is switched on but not off.
    if (!Settings->getBool("Others", "Screenshot button") && screenshotButton) screenshotButton->setActive(false);
    if (!Settings->getBool("Others", "Record button") && recordButton) recordButton->setActive(false);
    if (!Settings->getBool("Music", "Enabled")) setMusicEnabled(false);
    if (Settings->getBool("Music", "Waves only")) setWavesOnly(true);
}

// --- Fitting to the screen ---------------------------------------------------------------------------

float UIStateMachineFluid::canvasScale() const {
    auto* canvas = gameObject().getComponent<Canvas>();
    float scale = canvas ? canvas->pixelsPerUnit() : 1.0f;
    // Callers divide by this, so a zero or negative scale becomes 1.
    return scale > 0 ? scale : 1.0f;
}

void UIStateMachineFluid::ResolutionChanged(Vector2) {
    // The size passed in is ignored; the current one is read from Screen, so the layout does not
    // depend on what the caller sends.
    float width = float(Screen::width()), height = float(Screen::height());
    float s = canvasScale();
    bool landscape = width > height;
    // In landscape the panel takes the full height, in portrait half of it. At scale 2, 1920 x
    // 1080 pixels give 1080 / 2 = 540 units, and 1080 x 1920 give 1920 / 2 * 0.5 = 480.
    float b = landscape ? height / s : height / s * 0.5f;  // the panel's height, units
    Vector2 window{width / s, height / s};
    // Comes in pixels and is divided by the scale like the window, because everything below is
    // laid out in canvas units.
    float inset = DisplayMetrics::safeArea().x / s;
    MenuLayout::Panel panel = MenuLayout::panel(window, inset, b, landscape ? 0.8f : 0.85f);

    if (NavierStokesSim* sim = simulation()) sim->setCam();
    if (RectTransform* outer = rectOf(menuWindow)) outer->setHeight(b);
    GameObject* inner = firstLiveChild(menuWindow);
    if (RectTransform* rect = rectOf(inner)) {
        // The panel's own frame is scaled on narrow windows, so its size is in that frame's units.
        rect->size = {panel.width, panel.height};
        rect->scale = {panel.scale, panel.scale};
        // If this frame is also listed in guiObjectsOnSide, the loop below sets its x again, to
        // panel.x plus the inset.
        rect->position = {panel.x, panel.y};
    }
    if (RectTransform* view = rectOf(scrollView)) view->setHeight(panel.viewHeight);

    // The inset is added to each side object's own position from before any inset, so a rotation
    // (which calls this again) never pushes them further right; the panel's own is the layout's.
    for (size_t i = 0; i < guiObjectsOnSide.size() && i < sideOrigins.size(); ++i)
        if (RectTransform* rect = rectOf(guiObjectsOnSide[i]))
            rect->position.x = (guiObjectsOnSide[i] == inner ? panel.x : sideOrigins[i].x) + inset;

    // 25 units below the window's centre line: room for the window's title.
    if (RectTransform* view = rectOf(scrollView)) view->position.y = 25;
    // The menu's own dialogs keep the menu in view where there is room; the rating prompt, which
    // comes without the menu, sits in the middle.
    placeDialog(colorPickerPanel, window, inset, panel, true);
    placeDialog(confirmPanel, window, inset, panel, true);
    // openLookLink can show this panel while the menu is closed, so it is not placed beside the
    // menu either.
    placeDialog(lookPanel, window, inset, panel, false);
    placeDialog(feedback, window, inset, panel, false);
}

void UIStateMachineFluid::placeDialog(GameObject* dialog, Vector2 window, float inset, const MenuLayout::Panel& panel,
                                      bool besidePanel) {
    RectTransform* rect = rectOf(dialog);
    if (!rect) return;
    // The size handed over is the dialog's own, without the scale set by an earlier call. Position
    // and scale are both overwritten, so repeated calls do not add up.
    MenuLayout::Dialog placed = MenuLayout::dialog(window, inset, panel, rect->size, besidePanel);
    rect->position = placed.offset;
    rect->scale = {placed.scale, placed.scale};
}

// --- Rating prompt -------------------------------------------------------------------------------

void UIStateMachineFluid::SetStartDate() {
    PreferenceStore* store = PreferenceStore::instance();
    if (!store) throw std::runtime_error("no preference store");
    // The first run stores the present moment; later runs read it back. The text is written by
    // format and read by parse, so the two must keep agreeing.
    if (store->hasKey("DateInitialized")) {
        auto parsed = LocalDateTime::parse(store->getString("DateInitialized"));
        if (!parsed) throw std::runtime_error("unreadable start date");
        startDate = *parsed;
    } else {
        startDate = LocalDateTime::nowSeconds();
        store->setString("DateInitialized", LocalDateTime::format(startDate));
    }
}

std::string UIStateMachineFluid::GetDaysPassed() {
    today = LocalDateTime::nowSeconds();
    double days = double(today - startDate) / 86400.0;
    return std::to_string(static_cast<long long>(std::floor(days + 0.5)));  // nearest, halves upward
}

void UIStateMachineFluid::runRatingPrompt() {
    SetStartDate();
    // SetStartDate has to come first: it fills startDate and throws if there is no store, which is
    // why the pointer below is used untested.
    double days = std::stod(GetDaysPassed());
    PreferenceStore* store = PreferenceStore::instance();
    // The day count is already rounded, so more than 4 means at least 5, reached after four and a
    // half days: 388800 / 86400 = 4.5, plus 0.5 and rounded down is 5.
    if (days > 4 && store->getInt("askedForRate") == 0) {
        // Marked as asked before the panel is shown, so the prompt comes up at most once, and is
        // used up even when there is no panel.
        store->setInt("askedForRate", 1);
        if (feedback) {
            feedback->setActive(true);
            if (auto* animator = feedback->getComponent<PanelAnimator>()) animator->show();
        }
    }
}

// --- Links ------------------------------------------------------------------------------------------

void UIStateMachineFluid::openAppstore() { openLink(appstoreLink); }
void UIStateMachineFluid::sendMail() { openLink(mailLink); }
void UIStateMachineFluid::openFacebook() { openLink(socialLink); }

// The outcome may not be known when open returns, so a routine waits for it.
void UIStateMachineFluid::openLink(const std::string& url) { startRoutine(tellIfNotOpened(LinkOpener::open(url), url)); }

// Both parameters are taken by value: the routine can outlive the call to openLink, and a
// reference to the caller's string might no longer be valid after the wait.
Routine UIStateMachineFluid::tellIfNotOpened(std::shared_ptr<const LinkOpener::Opening> opening, std::string url) {
    WaitUntil opened{[opening] { return opening->finished(); }};
    co_await opened;
    if (!opening->opened()) MediaMessage::show("Nothing here could open " + url);
}

namespace {
Tutorial* sceneTutorial() {
    GameObject* object = Host::exists() ? Host::current().find("Tutorial") : nullptr;
    return object ? object->getComponent<Tutorial>() : nullptr;
}
}  // namespace

void UIStateMachineFluid::openTutorial() {
    if (menuWindow)
        if (auto* animator = menuWindow->getComponent<PanelAnimator>()) animator->hide();
    if (Tutorial* tutorial = sceneTutorial()) tutorial->StartTut();
}

void UIStateMachineFluid::closeTutorial() {
    if (Tutorial* tutorial = sceneTutorial(); tutorial && tutorial->showing()) tutorial->endTut();
}
