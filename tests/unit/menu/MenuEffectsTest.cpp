// Keys and captions that act on other components: the on-screen buttons, the audio, the autopilot.
#include "MenuFixture.h"

#include "input/TouchAutoPilot.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"

namespace {
using Json = nlohmann::ordered_json;

// Changes settings through act and checks what happens outside the menu: which buttons are active,
// the listener volume, the mutes of three sources and the autopilot's state. The fixture puts the
// audio engine, the autopilot and the sources in place before a test starts the menu on
// sections(), since the start already applies switches to them. Steps within a test share one
// menu, so their order matters.
Json toggle(bool on) { return {{"type", "bool"}, {"current", on}}; }
// Meant for 1 or 3: any other number would be labelled "Three" while keeping its own value, which
// no entry has.
Json fingers(int chosen) {
    return {{"type", "list"},
            {"all", {{{"name", "One"}, {"value", 1}}, {{"name", "Three"}, {"value", 3}}}},
            {"current", {{"name", chosen == 1 ? "One" : "Three"}, {"value", chosen}}}};
}

Json sections() {
    return {{"Others", {{"Screenshot button", toggle(true)}, {"Record button", toggle(true)}}},
            {"Music", {{"Enabled", toggle(true)}, {"Waves only", toggle(false)}}},
            {"Autopilot", {{"Enabled", toggle(false)}, {"Fingers", fingers(1)},
                           {"Speed", {{"type", "float"}, {"from", 0}, {"to", 1}, {"current", 0.3}}}}},
            {"Bloom", {{"Enabled", toggle(false)}}},
            {"Background", {{"Other", {{"type", "button"}, {"action", "Nothing"}}},
                            {"Reset image", {{"type", "button"}, {"action", "Reset image"}}}}}};
}
}  // namespace

class MenuEffects : public MenuFixture {
protected:
    void SetUp() override {
        // The base goes first because the camera and scene used below come from it.
        MenuFixture::SetUp();
        AudioEngine::setCurrent(&audio);
        pilot = &camera->addComponent<TouchAutoPilot>();
        // The order here fixes the order of muted(): the waves are last, so "Waves only" gives
        // true, true, false.
        for (const char* name : {"SequencerSecond", "SequencerMeldoy", "SequencerWaves"})
            sources.push_back(&scene.createObject(name).addComponent<AudioSource>(audio, std::vector<float>{0}));
    }
    void TearDown() override {
        // The sources go before the engine they play on.
        for (auto* s : sources) scene.destroy(&s->gameObject());
        // The objects must really be gone here, while the engine is still alive.
        scene.removeDestroyed();
        // The engine is a member of the fixture and dies after TearDown, so the shared pointer to
        // it is cleared first.
        AudioEngine::setCurrent(nullptr);
        MenuFixture::TearDown();
    }
    std::vector<bool> muted() const {
        std::vector<bool> m;
        for (auto* s : sources) m.push_back(s->mute());
        return m;
    }

    AudioEngine audio;
    TouchAutoPilot* pilot = nullptr;
    std::vector<AudioSource*> sources;
};

TEST_F(MenuEffects, CheckBoxesSwitchTheButtonsTheSoundAndTheMutes) {
    start(documentWith(sections()));
    // The conditions capture by reference and are called after the change, so they see the new
    // state, not the one at the table's creation.
    struct Case { const char* section; const char* key; bool on; std::function<bool()> holds; };
    // The cases run in this order on one menu: an "on" case proves something only after its "off"
    // case. The last one checks that "Enabled" in the "Bloom" section touches neither the volume
    // nor the autopilot.
    const Case cases[] = {
        {"Others", "Screenshot button", false, [&] { return !made.screenshotButton->activeSelf(); }},
        {"Others", "Screenshot button", true, [&] { return made.screenshotButton->activeSelf(); }},
        {"Others", "Record button", false, [&] { return !made.recordButton->activeSelf(); }},
        {"Music", "Enabled", false, [&] { return audio.listenerVolume() == 0; }},
        {"Music", "Enabled", true, [&] { return audio.listenerVolume() == 1; }},
        {"Music", "Waves only", true, [&] { return muted() == std::vector<bool>{true, true, false}; }},
        {"Music", "Waves only", false, [&] { return muted() == std::vector<bool>{false, false, false}; }},
        {"Bloom", "Enabled", true, [&] { return audio.listenerVolume() == 1 && !pilot->fingers.size(); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(act(c.section, c.key, c.on)) << c.key;
        EXPECT_TRUE(c.holds()) << c.section << " / " << c.key << " " << c.on;
        EXPECT_EQ(stored()["sections"][c.section][c.key]["current"], c.on);
    }
}

TEST_F(MenuEffects, TheAutopilotTakesTheNewestFingersAndSpeed) {
    start(documentWith(sections()));
    // Switched off by hand, so that the check below can only pass if the check box turned it on.
    pilot->enabled = false;
    ASSERT_TRUE(act("Autopilot", "Enabled", true));
    EXPECT_TRUE(pilot->enabled);
    EXPECT_EQ(pilot->fingers.size(), 1u);

    ASSERT_TRUE(act("Autopilot", "Enabled", false));
    EXPECT_FALSE(pilot->enabled);
    // A condition name that is a number counts as no condition, so the row is shown whatever
    // "Enabled" says.
    param("Autopilot", "Fingers")["showIfName"] = 1;  // keep the rows while it is off
    param("Autopilot", "Speed")["showIfName"] = 1;
    // Writing to the document directly builds no rows; this call makes the two edits take effect.
    menu->createMenuItems();
    ASSERT_TRUE(act("Autopilot", "Fingers", "Three"));
    EXPECT_EQ(pilot->fingers.size(), 3u) << "the fingers are made again";
    EXPECT_FALSE(pilot->enabled) << "but the autopilot stays off";
    ASSERT_TRUE(act("Autopilot", "Speed", 0.8));
    EXPECT_FLOAT_EQ(pilot->speed, 0.8f);

    // Spoils the component's speed but not the document's, so getting 0.8 back shows that
    // switching on reads the document again.
    pilot->speed = 0;
    ASSERT_TRUE(act("Autopilot", "Enabled", true));
    EXPECT_FLOAT_EQ(pilot->speed, 0.8f);
    EXPECT_EQ(pilot->fingers.size(), 3u);
}

TEST_F(MenuEffects, ButtonsWriteNothingAndUnknownCaptionsDoNothing) {
    start(documentWith(sections()));
    bool picked = false;
    menu->pickImageFromGallery = [&] { picked = true; };
    // A copy, so that later writes to the document cannot change what it is compared with.
    Json before = doc();
    ASSERT_TRUE(act("Background", "Other", "click"));
    ASSERT_TRUE(act("Background", "Reset image", "click"));  // no simulation in this scene: quietly nothing
    EXPECT_FALSE(picked);
    EXPECT_EQ(doc(), before);
}

TEST_F(MenuEffects, TheStartAppliesTheSwitchesOfTheDocument) {
    Json s = sections();
    // The switches are changed before the start and no control is operated afterwards, so the
    // effects below come from the start alone. The record button keeps its "on" for contrast.
    s["Others"]["Screenshot button"]["current"] = false;
    s["Music"]["Enabled"]["current"] = false;
    s["Music"]["Waves only"]["current"] = true;
    start(documentWith(s));
    EXPECT_FALSE(made.screenshotButton->activeSelf());
    EXPECT_TRUE(made.recordButton->activeSelf());
    EXPECT_EQ(audio.listenerVolume(), 0);
    EXPECT_EQ(muted(), (std::vector<bool>{true, true, false}));
}
