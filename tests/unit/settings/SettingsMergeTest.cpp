/*
 * Merges small stored documents with a shadowed reference and checks where the values end up. The
 * helpers put an origin text in place of real values, so an expectation such as "user" or
 * "refEntry" tells which part of which document a section came from. A merging test first sets the
 * reference with shadowResource, then calls merge, which hands the document to the settings and
 * runs the insertion on it in place, and reads the outcome through root and presetEntry. The last
 * test calls addNewNode directly.
 */
#include "tests/unit/settings/SettingsFixture.h"

namespace {
using Json = nlohmann::ordered_json;
// Small documents: sections hold one parameter "p" whose "current" tells where it came from.
Json sections(std::initializer_list<std::pair<const char*, const char*>> named) {
    // Starts as an object, so sections({}) gives {} and not null, and the keys keep the order they
    // were given in; A with "user" becomes {"A": {"p": {"current": "user"}}}.
    Json result = Json::object();
    for (auto [name, origin] : named) result[name] = {{"p", {{"current", origin}}}};
    return result;
}

Json document(const Json& live, const Json& chosen, std::vector<Json> entries) {
    Json root = {{"sections", live}};
    root["Presets"]["Choose ..."]["all"] = Json::array();
    for (auto& entry : entries) root["Presets"]["Choose ..."]["all"].push_back(entry);
    root["Presets"]["Choose ..."]["current"] = {{"name", "chosen"}, {"value", chosen}};
    return root;
}

Json entry(const char* name, const Json& value) { return {{"name", name}, {"value", value}}; }

// Returns the keys in stored order as a list, so comparing with it checks the order as well as the
// names.
std::vector<std::string> names(const Json& object) {
    std::vector<std::string> result;
    for (const auto& [name, value] : object.items()) result.push_back(name);
    return result;
}

class SettingsMerge : public SettingsFixture {
protected:
    void merge(Json doc) {
        settings.settingsObj = std::make_unique<Json>(std::move(doc));
        settings.insertNewSectionsFromSourceFile(*settings.settingsObj);
    }
    Json& root() { return *settings.settingsObj; }
    // Non-const access: an index or key that is not there would be created as null instead of
    // failing, so i must name an existing entry.
    Json& presetEntry(int i) { return root()["Presets"]["Choose ..."]["all"][i]["value"]; }
};

TEST_F(SettingsMerge, NewSectionTakesReferenceValuesInReferenceOrder) {
    shadowResource("settings", document(sections({{"A", "ref"}, {"B", "ref"}, {"C", "ref"}}),
                                        sections({{"A", "refChosen"}, {"B", "refChosen"}, {"C", "refChosen"}}),
                                        {entry("R", sections({{"A", "refEntry"}, {"B", "refEntry"}, {"C", "refEntry"}}))})
                                   .dump());
    // New means missing from the stored live sections: these hold B and A, so C is the one new
    // section, although the chosen preset and both entries lack B too.
    merge(document(sections({{"B", "user"}, {"A", "user"}}), sections({{"A", "user"}}),
                   {entry("P1", sections({{"A", "p1"}})), entry("P2", sections({{"A", "p2"}}))}));

    EXPECT_EQ(names(root()["sections"]), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(root()["sections"]["A"]["p"]["current"], "user");
    EXPECT_EQ(root()["sections"]["C"]["p"]["current"], "ref");
    // The chosen preset merges with the reference's chosen preset: B is not new, so it stays
    // as the reference's chosen preset had it (the stored chosen preset never had B).
    Json& chosen = root()["Presets"]["Choose ..."]["current"]["value"];
    EXPECT_EQ(chosen["A"]["p"]["current"], "user");
    EXPECT_EQ(chosen["C"]["p"]["current"], "refChosen");
    // Entries keep their own values and each gains the new section from the first reference entry.
    EXPECT_EQ(presetEntry(0)["A"]["p"]["current"], "p1");
    EXPECT_EQ(presetEntry(1)["A"]["p"]["current"], "p2");
    // The gained section stands in front of the entry's own, hence C before A below.
    EXPECT_EQ(presetEntry(1)["C"]["p"]["current"], "refEntry");
    // A preset keeps only what differs from the built-in values: a section it lacks that is not new
    // stays out, or the reference preset's values would replace the built-in ones when loaded.
    EXPECT_EQ(names(presetEntry(0)), (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(stored(), root());  // saved
    presetEntry(0)["C"]["p"]["current"] = "changed";
    EXPECT_EQ(presetEntry(1)["C"]["p"]["current"], "refEntry");  // independent copies
}

TEST_F(SettingsMerge, StoredOnlySectionGoesToTheEndAndCaseCounts) {
    shadowResource("settings", document(sections({{"A", "ref"}, {"B", "ref"}, {"x", "ref"}}), sections({}), {}).dump());
    merge(document(sections({{"A", "user"}, {"X", "user"}}), sections({}), {}));
    // The three reference names keep their order, and X, which matches none of them because case
    // counts, follows at the end.
    EXPECT_EQ(names(root()["sections"]), (std::vector<std::string>{"A", "B", "x", "X"}));
    EXPECT_EQ(root()["sections"]["X"]["p"]["current"], "user");
    EXPECT_EQ(root()["sections"]["x"]["p"]["current"], "ref");
}

TEST_F(SettingsMerge, NothingNewChangesAndSavesNothing) {
    shadowResource("settings", document(sections({{"A", "ref"}}), sections({}), {}).dump());
    // Entry P lacks A, but A is in the stored live sections and so is not new.
    Json doc = document(sections({{"A", "user"}}), sections({}), {entry("P", sections({}))});
    merge(doc);
    EXPECT_EQ(root(), doc);
    // merge fills settingsObj directly, so this key could come only from a save by the insertion
    // itself.
    EXPECT_FALSE(store->hasKey("settings"));
}

TEST_F(SettingsMerge, ReferenceWithoutEntriesFallsBackOnItsChosenPresetThenItsSections) {
    struct Case {
        const char* name;
        Json reference;
        const char* expectedOrigin;
    };
    // With an empty "all" there is no reference entry to copy from, so N comes from the chosen
    // preset; bare has no presets at all, which leaves the live sections.
    Json withChosen = document(sections({{"A", "ref"}, {"N", "ref"}}), sections({{"N", "refChosen"}}), {});
    Json bare = {{"sections", sections({{"A", "ref"}, {"N", "ref"}})}};
    for (const auto& c : {Case{"chosen preset", withChosen, "refChosen"}, Case{"live sections", bare, "ref"}}) {
        SCOPED_TRACE(c.name);
        shadowResource("settings", c.reference.dump());
        merge(document(sections({{"A", "user"}}), sections({{"A", "user"}}), {entry("P", sections({{"A", "p"}}))}));
        EXPECT_EQ(presetEntry(0)["N"]["p"]["current"], c.expectedOrigin);
        EXPECT_EQ(presetEntry(0)["A"]["p"]["current"], "p");
        EXPECT_EQ(root()["sections"]["N"]["p"]["current"], "ref");
        EXPECT_EQ(root()["Presets"]["Choose ..."]["current"]["value"]["N"]["p"]["current"], c.expectedOrigin);
    }
}

TEST_F(SettingsMerge, UnreadableReferenceIsLoggedAndSkipped) {
    shadowResource("settings", "{broken");
    Json doc = document(sections({{"A", "user"}}), sections({}), {});
    Log::Capture log;
    merge(doc);
    EXPECT_EQ(root(), doc);
    EXPECT_TRUE(log.contains("settings is missing or unreadable"));
}

TEST_F(SettingsMerge, AddNewNodeLeavesItsArgumentAlone) {
    const Json original = sections({{"A", "user"}});
    Json result = settings.addNewNode(original, {{"current", false}}, "B", "q");
    EXPECT_EQ(original, sections({{"A", "user"}}));
    EXPECT_EQ(result["B"]["q"]["current"], false);
    EXPECT_EQ(result["A"], original["A"]);
}
}  // namespace
