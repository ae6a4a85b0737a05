// Presets: choosing remembers, "Load" replaces the live sections, saving stores under a name.
#include "MenuFixture.h"

#include "menu/InputAccept.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/TextField.h"

namespace {
using Json = nlohmann::ordered_json;

const Json speed = {{"Fluid", {{"Speed", {{"type", "float"}, {"from", 0}, {"to", 1}, {"current", 0.5}}}}}};

std::vector<std::string> presetNames(const Json& doc) {
    std::vector<std::string> names;
    for (const auto& p : doc["Presets"]["Choose ..."]["all"]) names.push_back(p["name"]);
    return names;
}
}  // namespace

TEST_F(MenuFixture, SavingAppendsANewNameReplacesAnExistingOneInPlaceAndKeepsTheSelection) {
    start(documentWith(speed));
    ASSERT_TRUE(act("Presets", "Save as ...", "Calm"));
    EXPECT_EQ(presetNames(doc()), (std::vector<std::string>{"A", "B", "Calm"}));
    EXPECT_EQ(doc()["Presets"]["Choose ..."]["all"][2]["value"], doc()["sections"]);

    ASSERT_TRUE(act("Fluid", "Speed", 0.75));
    ASSERT_TRUE(act("Presets", "Save as ...", "A"));
    EXPECT_EQ(presetNames(doc()), (std::vector<std::string>{"A", "B", "Calm"}));
    EXPECT_FLOAT_EQ(doc()["Presets"]["Choose ..."]["all"][0]["value"]["Fluid"]["Speed"]["current"].get<float>(), 0.75f);
    EXPECT_EQ(presetNames(stored()), (std::vector<std::string>{"A", "B", "Calm"}));

    auto* list = row("Presets", "Choose ...")->findChild("Dropdown")->getComponent<Dropdown>();
    EXPECT_EQ(list->selectedText(), "A");
    EXPECT_EQ(list->options(), (std::vector<std::string>{"A", "B", "Calm"}));
    EXPECT_EQ(doc()["Presets"]["Choose ..."]["current"]["name"], "A");
}

TEST_F(MenuFixture, ChoosingAPresetChangesNoParameterUntilLoad) {
    start(documentWith(speed));
    ASSERT_TRUE(act("Presets", "Choose ...", "B"));
    EXPECT_EQ(param("Fluid", "Speed")["current"], 0.5);
    EXPECT_EQ(stored()["Presets"]["Choose ..."]["current"]["name"], "B") << "the choice survives a restart";
    EXPECT_EQ(row("Presets", "Choose ...")->findChild("Dropdown")->getComponent<Dropdown>()->selectedText(), "B");

    ASSERT_TRUE(act("Presets", "Load Preset", "click"));
    EXPECT_EQ(param("Fluid", "Speed")["current"], 0.9);
    ASSERT_TRUE(act("Fluid", "Speed", 0.25));
    EXPECT_EQ(doc()["Presets"]["Choose ..."]["current"]["value"]["Fluid"]["Speed"]["current"], 0.9)
        << "the chosen copy is independent of the live settings";
    EXPECT_EQ(doc()["Presets"]["Choose ..."]["all"][1]["value"]["Fluid"]["Speed"]["current"], 0.9);
    ASSERT_TRUE(act("Presets", "Load Preset", "click"));
    EXPECT_EQ(param("Fluid", "Speed")["current"], 0.9) << "loading again discards the change";
    EXPECT_EQ(stored()["sections"], doc()["sections"]);
}

TEST_F(MenuFixture, LoadingAPresetWithoutValuesChangesNothing) {
    Json doc0 = documentWith(speed);
    doc0["Presets"]["Choose ..."]["current"] = {{"name", "Broken"}};
    start(doc0);
    ASSERT_TRUE(act("Presets", "Load Preset", "click"));
    EXPECT_EQ(doc()["sections"], speed);
    EXPECT_NE(row("Fluid", "Speed"), nullptr);
}

TEST_F(MenuFixture, TheAcceptButtonFollowsTheNameFieldAndTheFieldEmptiesAfterSaving) {
    start(documentWith(speed));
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

    field->setText("   ");
    accept->click();  // the old row still clears itself after the rebuild
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(accept->interactable);
    EXPECT_EQ(presetNames(doc()).back(), "   ");
}
