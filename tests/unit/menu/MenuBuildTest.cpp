// Which rows the menu builds from a document, in which order, and when.
#include "MenuFixture.h"

#include "menu/ImageSelector.h"
#include "platform/ui/Dropdown.h"
#include "simulation/NavierStokesSim.h"
#include "platform/ui/Label.h"

namespace {
using Json = nlohmann::ordered_json;
using Rows = std::vector<std::string>;

// Every expected list opens with these six rows, each written as the control's name, a colon and
// the row's name.
const Rows presetBlock = {"heading:Presets", "Dropdown:Choose ...", "Ok:Load Preset", "InputField:Save as ...",
                          "Ok:Share look", "Ok:Built-in presets"};

// Puts the preset block before the given rows and the contact row, which has no name, after them.
// An empty argument therefore gives seven entries.
Rows withPresets(Rows rest) {
    Rows all = presetBlock;
    all.insert(all.end(), rest.begin(), rest.end());
    all.push_back("contact:");
    return all;
}

// Mixes parameters that get a row with ones that get none: Force Touch in both sections, Hidden,
// which has no type, and Odd, whose type has no control. Device thus keeps its heading with
// nothing below it.
Json small() {
    return {
        {"Fluid",
         {{"Speed", {{"type", "float"}, {"from", 0}, {"to", 2}, {"current", 1}}},
          {"Nuances", {{"type", "bool"}, {"current", true}}},
          {"Force Touch", {{"type", "bool"}, {"current", true}}},
          {"Borders", {{"type", "list"}, {"all", {{{"name", "Walls"}, {"value", "Walls"}}}}, {"current", {{"name", "Walls"}, {"value", "Walls"}}}}},
          {"Hidden", {{"current", 3}}},
          {"Odd", {{"type", "slider"}, {"current", 3}}}}},
        {"Color",
         {{"First", {{"type", "color"}, {"current", "#FF0000"}}},
          {"Gradient", {{"type", "imageList"}, {"all", Json::array()}, {"current", {{"index", "0"}}}}}}},
        {"Device", {{"Force Touch", {{"type", "bool"}, {"current", false}}}}},
        {"Background", {{"Reset image", {{"type", "button"}, {"action", "Reset image"}}}}},
    };
}
}  // namespace

TEST_F(MenuFixture, RowsFollowTheDocumentOrderWithTheControlOfTheirType) {
    start(documentWith(small()));
    // The order holds because ordered_json keeps insertion order; a sorting json type would put
    // Background first. Ten rows here and seven around them make 17.
    EXPECT_EQ(rowList(), withPresets({"heading:Fluid", "Slider:Speed", "Toggle:Nuances", "Dropdown:Borders",
                                      "heading:Color", "ChoosenColor:First", "Selector:Gradient", "heading:Device",
                                      "heading:Background", "Ok:Reset image"}));
    GameObject* reset = row("Background", "Reset image");
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->findChild("Ok")->children().front()->getComponent<Label>()->text, "Reset image");
}

TEST_F(MenuFixture, EmptySectionsGiveThePresetBlockThenTheContactRow) {
    start(documentWith(Json::object()));
    EXPECT_EQ(rowList(), withPresets({}));
}

// A condition is met when the named parameter's current value equals showIfValue. For a list that
// is the option's value, not its name: Type shows "Two", but First asks for "twoColors".
TEST_F(MenuFixture, ShowConditionsFollowACheckBoxAndAList) {
    Json sections = {{"Bloom",
                      {{"Enabled", {{"type", "bool"}, {"current", true}}},
                       {"Intensity", {{"type", "float"}, {"from", 0}, {"to", 1}, {"current", 0.5}, {"showIfName", "Enabled"}, {"showIfValue", true}}},
                       {"ByNumber", {{"type", "bool"}, {"current", true}, {"showIfName", 7}, {"showIfValue", true}}},
                       {"ByObject", {{"type", "bool"}, {"current", true}, {"showIfName", {{"a", 1}}}, {"showIfValue", true}}},
                       {"Missing", {{"type", "bool"}, {"current", true}, {"showIfName", "Nothing"}, {"showIfValue", true}}}}},
                     {"Color",
                      {{"Type", {{"type", "list"},
                                 {"all", {{{"name", "Random"}, {"value", "Random Time"}}, {{"name", "Two"}, {"value", "twoColors"}}}},
                                 {"current", {{"name", "Two"}, {"value", "twoColors"}}}}},
                       {"First", {{"type", "color"}, {"current", "#00FF00"}, {"showIfName", "Type"}, {"showIfValue", "twoColors"}}}}}};
    start(documentWith(sections));
    EXPECT_NE(row("Bloom", "Intensity"), nullptr);
    EXPECT_NE(row("Bloom", "ByNumber"), nullptr) << "a condition that is not a name is no condition";
    EXPECT_NE(row("Bloom", "ByObject"), nullptr);
    EXPECT_EQ(row("Bloom", "Missing"), nullptr) << "a condition on a parameter that is not there hides";
    EXPECT_NE(row("Color", "First"), nullptr);

    ASSERT_TRUE(act("Bloom", "Enabled", false));
    EXPECT_EQ(row("Bloom", "Intensity"), nullptr);
    // The option is chosen by its name, Random, whose value "Random Time" differs from
    // "twoColors", so First goes.
    ASSERT_TRUE(act("Color", "Type", "Random"));
    EXPECT_EQ(row("Color", "First"), nullptr);
    // Switching back must bring the row back, so hiding it may not lose the parameter from the
    // document.
    ASSERT_TRUE(act("Bloom", "Enabled", true));
    EXPECT_NE(row("Bloom", "Intensity"), nullptr);
}

TEST_F(MenuFixture, TwoRebuildsInOneFrameLeaveOnlyTheSecond) {
    start(documentWith(small()));
    size_t oneBuild = rowList().size();
    // Rows thrown away stay among the children until the end of the frame, so the second call
    // meets the first one's rows and has to discard them as well.
    menu->createMenuItems();
    menu->createMenuItems();
    endFrame();
    EXPECT_EQ(rowList().size(), oneBuild);
    // The wrapper also holds children that rowList leaves out, one for each section and one more.
    // With four sections that is 5, so 17 rows make 22 children; a higher number would mean
    // leftovers of the first build.
    size_t anchors = 1 + doc()["sections"].size();
    EXPECT_EQ(menu->contentWrapper->children().size(), oneBuild + anchors);
}

TEST_F(MenuFixture, ABuildAskedForWhileLoadingIsServedByTheStart) {
    writePicture("G0", 2, 2);
    Json sections = {{"Color", {{"Gradient", {{"type", "imageList"}, {"all", {{{"index", "G0"}}}}, {"current", {{"index", "0"}}}}}}}};
    // The document is set directly instead of through start(document), so that a build can be
    // asked for before the menu has started.
    settings->settingsObj = std::make_unique<Json>(documentWith(sections));
    menu->createMenuItems();  // the merge's rebuild, before the image lists exist
    EXPECT_TRUE(menu->contentWrapper->children().empty());
    // The earlier request left nothing behind, so this call alone must build the rows, now with
    // the one picture G0 in the selector.
    menu->start();
    ASSERT_NE(row("Color", "Gradient"), nullptr);
    EXPECT_EQ(row("Color", "Gradient")->findChild("Selector")->getComponent<ImageSelector>()->count(), 1u);
}

TEST_F(MenuFixture, ALineUnderResolutionSaysSoWhileAdaptiveQualityDrawsBelowTheChoice) {
    auto& sim = camera->addComponent<NavierStokesSim>();
    sim.Settings = settings;
    auto option = [](const char* name, int value) { return Json{{"name", name}, {"value", value}}; };
    Json fluid = {{"Resolution",
                   {{"type", "list"},
                    {"all", {option("Low", 512), option("Medium", 1024), option("High", 1536)}},
                    {"current", option("High", 1536)}}},
                  {"Nuances", {{"type", "bool"}, {"current", true}}}};
    start(documentWith({{"Fluid", fluid}, {"Device", {{"Adaptive quality", {{"type", "bool"}, {"current", true}}}}}}));
    // At rung 0 the chosen resolution is the one drawn, so there is no extra line yet.
    EXPECT_EQ(rowList(), withPresets({"heading:Fluid", "Dropdown:Resolution", "Toggle:Nuances", "heading:Device",
                                      "Toggle:Adaptive quality"}));
    // Frames a third late for over a second: one step down.
    while (sim.quality.rung() == 0) sim.quality.frame(0.025f, 60, 3);
    // The menu notices the changed rung in its update. One step below High (1536) is Medium
    // (1024), and the line naming it goes directly under the Resolution row, before Nuances.
    menu->update();
    EXPECT_EQ(rowList(), withPresets({"heading:Fluid", "Dropdown:Resolution",
                                      "heading:Adapted to 1024 to hold the frame rate", "Toggle:Nuances",
                                      "heading:Device", "Toggle:Adaptive quality"}));
    auto* dropdown = row("Fluid", "Resolution")->findChild("Dropdown")->getComponent<Dropdown>();
    // Options count from 0, so High is 2; adapting must not move the dropdown to Medium, which
    // would be 1.
    EXPECT_EQ(dropdown->value(), 2) << "the user's own choice stays shown";
    // Back at rung 0, the next update has to take the line away again and leave the original rows.
    sim.quality.reset();
    menu->update();
    EXPECT_EQ(rowList(), withPresets({"heading:Fluid", "Dropdown:Resolution", "Toggle:Nuances", "heading:Device",
                                      "Toggle:Adaptive quality"}));
}
