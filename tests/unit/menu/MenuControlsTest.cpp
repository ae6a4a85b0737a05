// What each control writes, saves and shows when it changes.
#include "MenuFixture.h"

#include "menu/ColorChooser.h"
#include "menu/ImageSelector.h"
#include "platform/gpu/GpuEnabled.h"
#include "platform/gpu/Texture.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace {
using Json = nlohmann::ordered_json;

// Changes the menu's controls and compares three places: the document in memory (param), the saved
// copy (stored) and what the row shows. The number conversions and setValue are called directly,
// and the image selector is also tried alone in a bare scene. The other tests start a menu, fetch
// a control from its row and operate it. This helper numbers list entries by position, so {"Low",
// "High", "Low"} gets the values 0, 1 and 2, and entries with equal names can still be told apart.
Json list(const Json& names, const Json& current) {
    Json all = Json::array();
    int value = 0;
    for (const auto& name : names) all.push_back({{"name", name}, {"value", value++}});
    return {{"type", "list"}, {"all", all}, {"current", current}};
}

// Nothing is checked on the way, so the row must have this child and the child a Label.
std::string label(GameObject* row, const char* child) { return row->findChild(child)->getComponent<Label>()->text; }
}  // namespace

TEST(MenuDisplayRounding, TwoDecimalsHalvesToEvenNoTrailingZeros) {
    // 0.125 and 0.375 are exact in binary, so they are true halves: one goes down to 0.12, the
    // other up to 0.38, both to an even last digit. 0.999 rounds to 1.00 and then loses its zeros.
    const std::pair<float, const char*> cases[] = {{0.125f, "0.12"}, {0.375f, "0.38"}, {2.0f, "2"}, {12.5f, "12.5"},
                                                   {-0.3f, "-0.3"}, {150.0f, "150"}, {0.999f, "1"}};
    for (auto [value, text] : cases) EXPECT_EQ(UIStateMachineFluid::displayRounding(value), text) << value;
}

TEST(MenuTranslateRange, MapsLinearlyAndSurvivesAnEmptyRange) {
    // The source range comes first, then the target range, then the value: (0.35 + 0.3) / (1 +
    // 0.3) = 0.5.
    EXPECT_FLOAT_EQ(UIStateMachineFluid::translateRange(-0.3f, 1, 0, 1, 0.35f), 0.5f);
    EXPECT_FLOAT_EQ(UIStateMachineFluid::translateRange(0, 1, 10, 20, 0.25f), 12.5f);
    // A source range of 2 to 2 has no width to divide by; the result is the target's lower end, 0.
    EXPECT_EQ(UIStateMachineFluid::translateRange(2, 2, 0, 1, 2), 0.0f);
}

TEST_F(MenuFixture, SliderEndsStoreFromAndToAndTheLabelShowsTheStoredValue) {
    start(documentWith({{"Sunrays", {{"Density", {{"type", "float"}, {"from", -0.3}, {"to", 1}, {"current", 0.35}}}}}}));
    GameObject* r = row("Sunrays", "Density");
    ASSERT_NE(r, nullptr);
    auto* slider = r->findChild("Slider")->getComponent<Slider>();
    // The slider works on 0 to 1, whatever range the parameter has: 0.35 lies halfway between -0.3
    // and 1. The label shows the parameter's value, not the slider's position.
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(label(r, "ParamValue"), "0.35");

    slider->setValue(0);
    EXPECT_FLOAT_EQ(param("Sunrays", "Density")["current"].get<float>(), -0.3f);
    EXPECT_EQ(label(r, "ParamValue"), "-0.3");
    slider->setValue(1);
    EXPECT_FLOAT_EQ(param("Sunrays", "Density")["current"].get<float>(), 1.0f);
    EXPECT_EQ(label(r, "ParamValue"), "1");
    EXPECT_FLOAT_EQ(stored()["sections"]["Sunrays"]["Density"]["current"].get<float>(), 1.0f) << "saved";
    EXPECT_EQ(row("Sunrays", "Density"), r) << "a slider does not rebuild";
}

TEST_F(MenuFixture, AColourIsWrittenBackInUpperCaseAndSavedWhenItsRowIsBuilt) {
    start(documentWith({{"Color", {{"First", {{"type", "color"}, {"current", "#ff8000"}}},
                                   {"Second", {{"type", "color"}, {"current", "orange"}}}}}}));
    // No control was touched: building the row is enough to write the text back and save it.
    EXPECT_EQ(param("Color", "First")["current"], "#FF8000");
    EXPECT_EQ(stored()["sections"]["Color"]["First"]["current"], "#FF8000");
    // A colour word is not read, so the original text is lost from the document too. Six digits
    // hold no alpha, hence plain black.
    EXPECT_EQ(param("Color", "Second")["current"], "#000000") << "unreadable text shows transparent black";
}

TEST_F(MenuFixture, ThePickerReportsOnlyToTheRowThatOpenedItLast) {
    start(documentWith({{"Color", {{"First", {{"type", "color"}, {"current", "#FF0000"}}},
                                   {"Second", {{"type", "color"}, {"current", "#00FF00"}}}}}}));
    auto* first = row("Color", "First")->findChild("ChoosenColor")->getComponent<ColorChooser>();
    auto* second = row("Color", "Second")->findChild("ChoosenColor")->getComponent<ColorChooser>();
    first->onClickChooseColor();
    // Both rows use the same picker, so this second click must take it away from the first row.
    second->onClickChooseColor();
    EXPECT_TRUE(made.colorPickerPanel->activeSelf());
    EXPECT_EQ(second->colorPicker->color(), Color(0, 1, 0, 1)) << "the picker starts at the row's colour";
    second->colorPicker->setColor(Color(0, 0, 1, 1));
    EXPECT_EQ(param("Color", "First")["current"], "#FF0000");
    EXPECT_EQ(param("Color", "Second")["current"], "#0000FF");

    // The picker is remembered here because the chooser it is read from belongs to a row that is
    // gone after endFrame().
    ColorPicker* picker = second->colorPicker;
    menu->createMenuItems();  // the rows the picker knew are released at the end of the frame
    endFrame();
    // The picker outlives the rows, so a change now must not reach the released chooser; the
    // stored blue stays.
    picker->setColor(Color(1, 1, 1, 1));
    EXPECT_EQ(param("Color", "Second")["current"], "#0000FF");
}

TEST_F(MenuFixture, ListNamesLastMatchWinsAndAnUnknownNameShowsTheFirst) {
    // "Twice" has two entries named "Low", with the values 0 and 2. "Unknown" has a number among
    // its names and a current name that is not in its list.
    Json sections = {{"Fluid", {{"Twice", list({"Low", "High", "Low"}, {{"name", "Low"}, {"value", 0}})},
                                {"Unknown", list({"Low", 2}, {{"name", "Gone"}, {"value", 5}})}}}};
    start(documentWith(sections));
    auto* twice = row("Fluid", "Twice")->findChild("Dropdown")->getComponent<Dropdown>();
    auto* unknown = row("Fluid", "Unknown")->findChild("Dropdown")->getComponent<Dropdown>();
    EXPECT_EQ(twice->value(), 2);
    EXPECT_EQ(unknown->value(), 0);
    EXPECT_EQ(unknown->options(), (std::vector<std::string>{"Low", "2"})) << "a number name shows as its digits";

    ASSERT_TRUE(act("Fluid", "Twice", "Low"));  // selects the first "Low": its value, then the last match's
    // Although the entry with value 0 was selected, the lookup by name ends at the last "Low" and
    // stores 2.
    EXPECT_EQ(param("Fluid", "Twice")["current"], (Json{{"name", "Low"}, {"value", 2}}));
    ASSERT_TRUE(act("Fluid", "Unknown", "2"));
    // The shown text "2" finds the entry whose name is the number 2, and the name is stored as
    // text from then on.
    EXPECT_EQ(param("Fluid", "Unknown")["current"], (Json{{"name", "2"}, {"value", 1}}));
    EXPECT_EQ(stored()["sections"]["Fluid"]["Unknown"]["current"]["value"], 1);
}

TEST_F(MenuFixture, AChosenTextWithoutEntryChangesOnlyTheName) {
    Json param = list({"Low", "High"}, {{"name", "Low"}, {"value", 0}});
    UIStateMachineFluid::setValue(param, "Nothing", false);
    // No entry is called "Nothing", so there is no value to take over and the old 0 stays.
    EXPECT_EQ(param["current"]["value"], 0);
    UIStateMachineFluid::setValue(param, "High", true);
    EXPECT_EQ(param["current"]["value"], 1);
}

TEST(MenuImageSelector, ArrowsWrapAroundAndAlwaysReport) {
    GpuEnabled::set(false);
    // The selector is given raw pointers. The textures are declared before the scene and so are
    // destroyed after it.
    std::vector<std::unique_ptr<Texture>> owned;
    std::vector<const Texture*> three, one;
    for (int i = 0; i < 3; ++i) owned.push_back(Texture::fromPixels(1, 1, {0, 0, 0, 255}));
    for (auto& t : owned) three.push_back(t.get());
    one.push_back(owned[0].get());

    Scene scene("S");
    auto& selector = scene.createObject("Selector").addComponent<ImageSelector>();
    std::vector<int> reported;
    selector.handler = [&](int index, const std::string&) { reported.push_back(index); };
    selector.setImages(three, 0);
    selector.onClickLeft();
    selector.onClickRight();
    selector.onClickRight();
    selector.onClickRight();
    selector.onClickRight();
    // From picture 0, left wraps to 2; the four steps right then give 0, 1, 2 and 0 again.
    EXPECT_EQ(reported, (std::vector<int>{2, 0, 1, 2, 0}));

    reported.clear();
    selector.setImages(one, 0);
    selector.onClickLeft();
    selector.onClickRight();
    // With one picture both arrows land on it again, and each click is still reported.
    EXPECT_EQ(reported, (std::vector<int>{0, 0}));

    reported.clear();
    selector.setImages({}, 3);  // no pictures: a row without pictures, arrows do nothing
    selector.onClickLeft();
    selector.onClickRight();
    EXPECT_TRUE(reported.empty());
}

TEST_F(MenuFixture, AnImageIndexOutsideItsListOrNotANumberShowsTheFirstPicture) {
    for (const char* name : {"Textures/0", "Textures/1", "G0"}) writePicture(name, 2, 2);
    // Each pair is a stored index and the picture expected for it. The list has two entries, so
    // only "0" and "1" would be usable; text such as "1.5" is not cut down to 1.
    const std::pair<Json, int> cases[] = {{"1", 1}, {"7", 0}, {"-1", 0}, {"abc", 0}, {"1.5", 0}, {Json(), 0}};
    for (const auto& [index, shown] : cases) {
        Json sections = {{"Color", {{"Gradient", {{"type", "imageList"}, {"all", {{{"index", "G0"}}}}, {"current", {{"index", "0"}}}}},
                                    {"Pos. based gradient", {{"type", "imageList"}, {"all", {{{"index", "0"}}, {{"index", "1"}}}},
                                                             {"current", {{"index", index}}}}}}}};
        // Each case replaces the whole document and starts the same menu again, so no selection
        // carries over from the case before.
        settings->settingsObj = std::make_unique<Json>(documentWith(sections));
        menu->start();
        auto* selector = row("Color", "Pos. based gradient")->findChild("Selector")->getComponent<ImageSelector>();
        EXPECT_EQ(selector->selection(), shown) << index.dump();
        EXPECT_EQ(selector->count(), 2u);
    }
    // The document of the last case, with its null index, is still in place; choosing a picture
    // replaces that with a usable one.
    ASSERT_TRUE(act("Color", "Pos. based gradient", 1));
    EXPECT_EQ(param("Color", "Pos. based gradient")["current"]["index"], "1") << "stored as text";
    EXPECT_EQ(stored()["sections"]["Color"]["Pos. based gradient"]["current"]["index"], "1");
}
