// Presets: choosing remembers, "Load" replaces the live sections, saving stores under a trimmed
// name and asks before replacing, restoring brings the shipped presets back; a look from a link is
// shown and offered as a preset.
#include "MenuFixture.h"

#include "menu/InputAccept.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/sys/Log.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/TextField.h"
#include "settings/LookLink.h"
#include "settings/PresetValue.h"
#include "settings/SettingsDocument.h"

namespace {
using Json = nlohmann::ordered_json;

// The live speed of 0.5 differs from the 0.1 stored in preset "A" and the 0.9 in "B", so a test
// can tell from the number alone which look is in force.
const Json speed = {{"Fluid", {{"Speed", {{"type", "float"}, {"from", 0}, {"to", 1}, {"current", 0.5}}}}}};

// Names come back in stored order, so comparisons also check the position of a preset. The
// document must already have the presets list, as a const lookup cannot create a missing key.
std::vector<std::string> presetNames(const Json& doc) {
    std::vector<std::string> names;
    for (const auto& p : doc["Presets"]["Choose ..."]["all"]) names.push_back(p["name"]);
    return names;
}
}  // namespace

TEST_F(MenuFixture, SavingAppendsANewNameReplacesAnExistingOneOnlyOnceAgreedAndSelectsWhatItSaved) {
    start(documentWith(speed));
    ASSERT_TRUE(act("Presets", "Save as ...", "  Calm "));
    EXPECT_EQ(presetNames(doc()), (std::vector<std::string>{"A", "B", "Calm"})) << "the name is trimmed";
    // Stored as what differs from the built-in values; chosen and loaded, it is the whole look again.
    EXPECT_EQ(doc()["Presets"]["Choose ..."]["all"][2]["value"],
              PresetValue::compact(doc()["sections"], SettingsDocument::builtInSections()));
    // Both sides are expanded against the same built-in sections, so whole looks are compared, not
    // a compacted one with the raw live sections.
    EXPECT_EQ(PresetValue::expand(doc()["Presets"]["Choose ..."]["all"][2]["value"], SettingsDocument::builtInSections()),
              PresetValue::expand(doc()["sections"], SettingsDocument::builtInSections()));
    EXPECT_FALSE(menu->confirmPanel->activeSelf()) << "a new name asks nothing";
    EXPECT_EQ(doc()["Presets"]["Choose ..."]["current"]["name"], "Calm") << "the list shows what was saved";

    // An existing name asks first: "Cancel" keeps the stored preset, "Replace" replaces it in place.
    auto answer = [&](const char* button) { menu->confirmPanel->findChild(button)->getComponent<Button>()->click(); };
    // Reads the document afresh on each call, and index 0 is enough because a replaced preset
    // keeps its place in the list.
    auto storedSpeedOfA = [&] { return doc()["Presets"]["Choose ..."]["all"][0]["value"]["Fluid"]["Speed"]["current"].get<float>(); };
    // Moves the live speed away from the 0.1 stored in "A", so that the two answers differ: after
    // "Cancel" the preset still reads 0.1, after "Replace" it reads 0.75.
    ASSERT_TRUE(act("Fluid", "Speed", 0.75));
    ASSERT_TRUE(act("Presets", "Save as ...", "A"));
    ASSERT_TRUE(menu->confirmPanel->activeSelf());
    EXPECT_NE(menu->confirmPanel->findChild("Question")->getComponent<Label>()->text.find("\"A\""), std::string::npos);
    answer("Cancel");
    EXPECT_FLOAT_EQ(storedSpeedOfA(), 0.1f);
    // The trailing space checks that trimming comes before the search for an existing name.
    // Otherwise "A " would be appended as a fourth preset and no question asked.
    ASSERT_TRUE(act("Presets", "Save as ...", "A "));
    answer("Replace");
    EXPECT_EQ(presetNames(doc()), (std::vector<std::string>{"A", "B", "Calm"}));
    EXPECT_FLOAT_EQ(storedSpeedOfA(), 0.75f);
    EXPECT_EQ(presetNames(stored()), (std::vector<std::string>{"A", "B", "Calm"}));

    // The row is looked up only after the last save, because saving rebuilds the rows and a
    // pointer taken earlier would belong to an old one.
    auto* list = row("Presets", "Choose ...")->findChild("Dropdown")->getComponent<Dropdown>();
    EXPECT_EQ(list->selectedText(), "A");
    EXPECT_EQ(list->options(), (std::vector<std::string>{"A", "B", "Calm"}));
    EXPECT_EQ(doc()["Presets"]["Choose ..."]["current"]["name"], "A");
}

TEST_F(MenuFixture, ClosingTheMenuWhileTheQuestionIsAskedReplacesNothing) {
    start(documentWith(speed));
    ASSERT_TRUE(act("Fluid", "Speed", 0.75));
    ASSERT_TRUE(act("Presets", "Save as ...", "B"));
    menu->menuWindow->setActive(false);
    // This update is what notices the closed menu and drops the waiting question, so it has to run
    // before the late answer.
    menu->update();
    menu->answerReplace(true);  // a late press of "Replace" finds nothing waiting
    // 0.9 is the value "B" started with; had the late answer counted, the live 0.75 would stand
    // here.
    EXPECT_EQ(doc()["Presets"]["Choose ..."]["all"][1]["value"]["Fluid"]["Speed"]["current"], 0.9);
}

TEST_F(MenuFixture, RestoringPutsTheShippedPresetsBackAndKeepsTheUsersOwn) {
    start(documentWith(speed));
    // A copy of the shipped list, kept for comparison after the document's own list has changed.
    // The expectations below rely on no shipped preset being called "A" or "B".
    Json shipped = SettingsDocument::builtInDefault()["Presets"]["Choose ..."]["all"];
    ASSERT_FALSE(shipped.empty());
    // The user's "A", and a shipped preset overwritten by the user.
    std::string first = shipped[0]["name"];
    auto& all = doc()["Presets"]["Choose ..."]["all"];
    // Gives the first shipped name the live sections as its value, at index 2 behind "A" and "B".
    // Restoring has to find it by name and put the shipped value back.
    all.push_back({{"name", first}, {"value", doc()["sections"]}});
    ASSERT_TRUE(act("Presets", "Built-in presets", "click"));
    std::vector<std::string> expected{"A", "B", first};
    // The overwritten preset keeps its place and the absent ones follow in shipped order. With
    // three shipped presets s0, s1 and s2 the result would be A, B, s0, s1, s2, with s0 not listed
    // twice.
    for (size_t i = 1; i < shipped.size(); ++i) expected.push_back(shipped[i]["name"]);
    EXPECT_EQ(presetNames(stored()), expected);
    EXPECT_EQ(stored()["Presets"]["Choose ..."]["all"][2]["value"], shipped[0]["value"]);
    EXPECT_EQ(row("Presets", "Choose ...")->findChild("Dropdown")->getComponent<Dropdown>()->options().size(),
              expected.size());
}

TEST_F(MenuFixture, ChoosingAPresetChangesNoParameterUntilLoad) {
    start(documentWith(speed));
    ASSERT_TRUE(act("Presets", "Choose ...", "B"));
    EXPECT_EQ(param("Fluid", "Speed")["current"], 0.5);
    EXPECT_EQ(stored()["Presets"]["Choose ..."]["current"]["name"], "B") << "the choice survives a restart";
    EXPECT_EQ(row("Presets", "Choose ...")->findChild("Dropdown")->getComponent<Dropdown>()->selectedText(), "B");

    ASSERT_TRUE(act("Presets", "Load Preset", "click"));
    EXPECT_EQ(param("Fluid", "Speed")["current"], 0.9);
    // Changes the live value after loading. If Load shared data with the preset instead of copying
    // it, 0.25 would show up in the chosen entry or in the list, and the second Load could not
    // bring 0.9 back.
    ASSERT_TRUE(act("Fluid", "Speed", 0.25));
    EXPECT_EQ(doc()["Presets"]["Choose ..."]["current"]["value"]["Fluid"]["Speed"]["current"], 0.9)
        << "the chosen copy is independent of the live settings";
    EXPECT_EQ(doc()["Presets"]["Choose ..."]["all"][1]["value"]["Fluid"]["Speed"]["current"], 0.9);
    ASSERT_TRUE(act("Presets", "Load Preset", "click"));
    EXPECT_EQ(param("Fluid", "Speed")["current"], 0.9) << "loading again discards the change";
    // Loading also writes to the store, so the loaded sections are what the next start finds.
    EXPECT_EQ(stored()["sections"], doc()["sections"]);
}

TEST_F(MenuFixture, LoadingAPresetWithoutValuesChangesNothing) {
    Json doc0 = documentWith(speed);
    // The chosen entry has a name but no "value". It is set before the start, so the menu meets it
    // as part of a loaded document.
    doc0["Presets"]["Choose ..."]["current"] = {{"name", "Broken"}};
    start(doc0);
    ASSERT_TRUE(act("Presets", "Load Preset", "click"));
    EXPECT_EQ(doc()["sections"], speed);
    // The row must still exist as well: a load that finds no values may not leave the section
    // without its controls.
    EXPECT_NE(row("Fluid", "Speed"), nullptr);
}

TEST_F(MenuFixture, TheAcceptButtonFollowsTheNameFieldAndTheFieldEmptiesAfterSaving) {
    start(documentWith(speed));
    // These pointers are used again after the save has rebuilt the rows. The test does not call
    // endFrame in between, as that removes destroyed objects from the scene.
    GameObject* r = row("Presets", "Save as ...");
    auto* field = r->findChild("InputField")->getComponent<TextField>();
    auto* accept = r->findChild("Accept")->getComponent<Button>();
    EXPECT_FALSE(accept->interactable);
    field->setText("x");
    EXPECT_TRUE(accept->interactable);
    field->setText("");
    EXPECT_FALSE(accept->interactable);
    EXPECT_FALSE(act("Presets", "Save as ...", "")) << "an empty name cannot be saved";
    EXPECT_EQ(presetNames(doc()).size(), 2u);

    // Spaces are no name: the button stays off, and a save that gets through anyway stores nothing.
    field->setText("   ");
    EXPECT_FALSE(accept->interactable);
    EXPECT_FALSE(act("Presets", "Save as ...", " \t "));
    // Calls the save directly, past the button and the row driver, so the method's own check of
    // the trimmed name is what keeps the count at two.
    menu->savePreset("   ");
    EXPECT_EQ(presetNames(doc()).size(), 2u);

    field->setText("New");
    accept->click();  // the old row still clears itself after the rebuild
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(accept->interactable);
    EXPECT_EQ(presetNames(doc()).back(), "New");
}

TEST_F(MenuFixture, ALookFromALinkIsShownAndKeptUnderTheOfferedNameAskingFirstEvenWithTheMenuClosed) {
    start(documentWith(speed));
    const Json storedBefore = stored();
    const Json& defaults = SettingsDocument::builtInSections();
    // A full copy of the built-in sections with one value changed. The 2.5 lies above the 0 to 1
    // range of the test document's slider, so it also shows that the old range does not limit the
    // look.
    Json look = defaults;
    look["Fluid"]["Speed"]["current"] = 2.5;
    menu->openLookLink(LookLink::link("https://vortelle.app/play/", look, defaults));
    EXPECT_EQ(param("Fluid", "Speed")["current"], 2.5);
    EXPECT_EQ(stored(), storedBefore) << "nothing is stored before the user chooses";
    auto* offer = menu->lookPanel->getComponent<PanelAnimator>();
    ASSERT_TRUE(offer->isShown());
    EXPECT_EQ(row("Shared look", "Save as ...")->findChild("InputField")->getComponent<TextField>()->text(), "Shared look");

    // "A" exists: the same question as "Save as ...", which stays although the menu is closed.
    ASSERT_TRUE(act("Shared look", "Save as ...", "A"));
    // The offer closes as soon as a name is accepted, before the question about replacing is
    // answered.
    EXPECT_FALSE(offer->isShown());
    ASSERT_TRUE(menu->confirmPanel->getComponent<PanelAnimator>()->isShown());
    menu->update();
    ASSERT_TRUE(menu->confirmPanel->getComponent<PanelAnimator>()->isShown());
    menu->confirmPanel->findChild("Replace")->getComponent<Button>()->click();
    EXPECT_EQ(presetNames(stored()), (std::vector<std::string>{"A", "B"}));
    // "A" held 0.1 before. Agreeing stores the look under that name and also as the live sections,
    // which until then were shown but not stored.
    EXPECT_EQ(stored()["Presets"]["Choose ..."]["all"][0]["value"]["Fluid"]["Speed"]["current"], 2.5);
    EXPECT_EQ(stored()["sections"]["Fluid"]["Speed"]["current"], 2.5) << "kept: the look stays";
}

TEST_F(MenuFixture, NotNowBringsTheUsersOwnLookBackAndADamagedLinkChangesNothing) {
    start(documentWith(speed));
    // The capture must exist before the link is opened. The log is compared as a whole, so a
    // refused link has to write exactly one line.
    Log::Capture log;
    menu->openLookLink("https://vortelle.app/play/#look=eyJ2Ijox$$");
    EXPECT_EQ(doc()["sections"], speed);
    EXPECT_FALSE(menu->lookPanel->getComponent<PanelAnimator>()->isShown());
    EXPECT_EQ(log.lines(), std::vector<std::string>{LookLink::refusal});

    // Taken by value before the next link replaces the live sections; a reference would follow
    // them, and the comparison after "NotNow" would prove nothing.
    const Json own = doc()["sections"];
    // The look equals the built-in sections, so the link has no differences to carry, yet it must
    // still be shown and offered like any other.
    menu->openLookLink(LookLink::link("", SettingsDocument::builtInSections(), SettingsDocument::builtInSections()));
    EXPECT_EQ(doc()["sections"], SettingsDocument::builtInSections()) << "shown";
    menu->lookPanel->findChild("NotNow")->getComponent<Button>()->click();
    EXPECT_FALSE(menu->lookPanel->getComponent<PanelAnimator>()->isShown());
    EXPECT_EQ(doc()["sections"], own);
    // The store is checked too, because the next start loads from there: turning the look down
    // must leave the user's own sections in it.
    EXPECT_EQ(stored()["sections"], own);
    EXPECT_EQ(presetNames(stored()), (std::vector<std::string>{"A", "B"}));
}
