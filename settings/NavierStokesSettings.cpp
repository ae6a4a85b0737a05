/*
 * Loads the settings document from the preference store, brings it into a usable state and writes
 * it back after changes. Start-up runs in a fixed order: load, add new sections, migrate, repair,
 * then publish the autopilot values. Saving funnels into save(), which first merges presets stored
 * by another writer, then stores the text, applies the frame rate and announces the change last.
 * seenOutsideChanges and lastSavedText tell followStore when to merge and against which base,
 * while memberTexts spares serialising what lies outside "sections". The readers at the end walk
 * the live tree on each call.
 */
#include "settings/NavierStokesSettings.h"

#include <algorithm>

#include "platform/engine/Host.h"
#include "platform/store/PreferenceStore.h"
#include "platform/sys/Log.h"
#include "settings/ForgivingParser.h"
#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"
#include "settings/ParameterRepair.h"
#include "settings/PresetMerge.h"
#include "settings/SettingsDocument.h"

using Json = NavierStokesSettings::Json;

// --- Loading ----------------------------------------------------------------------------------

void NavierStokesSettings::awake() {
    removeStartupLeftovers();
    if (PreferenceStore* store = PreferenceStore::instance()) {
        store->setMerger("settings", PresetMerge::mergeTexts);
        // Read before the document is loaded: a change arriving in between leaves this count
        // behind, so the next followStore merges it instead of missing it.
        seenOutsideChanges = store->outsideChanges();
    }
    // settingsObj has to be set before the next step, because adding sections ends in save(),
    // which does nothing while it is null.
    settingsObj = std::make_unique<Json>(loadDocument());
    insertNewSectionsFromSourceFile(*settingsObj);
    runMigrations(*settingsObj);
    // Repair comes after the added sections and migrations so that it also checks the values they
    // brought in.
    if (repairValues()) saveSettings();
    refreshAutopilot();
}

void NavierStokesSettings::removeStartupLeftovers() {
    // The loading scene's camera and black cover stay behind when the main scene loads on top.
    // Each is removed when present, so one missing object does not keep the other on screen.
    bool allFound = false;
    if (Host::exists()) {
        GameObject* cam = Host::current().find("Cam");
        GameObject* cover = Host::current().find("BlackBackground");
        if (cam) {
            cam->setActive(false);
            cam->scene().destroy(cam);
        }
        if (cover) cover->scene().destroy(cover);
        allFound = cam && cover;
    }
    // Also written when there is no Host, or when only one of the two objects was found.
    if (!allFound) Log::write("Setting background causes problems");
}

Json NavierStokesSettings::loadDocument() {
    PreferenceStore* store = PreferenceStore::instance();
    std::string text = store ? store->getString("settings") : std::string();
    // Covers both a missing store and a store without settings; neither counts as damage, so no
    // copy is kept.
    if (text.empty()) return SettingsDocument::builtInDefault();
    auto parsed = ForgivingParser::parse(text, SettingsDocument::maxDepth);
    Json& document = parsed.root;
    const Json* sections = JsonReader::member(&document, "sections");
    // Usable means that "sections" is an object. A damaged text can still pass this test, and then
    // what could be read is used below.
    const bool usable = sections && sections->is_object();
    // Never throw the user's settings away: the text as it was goes where a later version can look
    // at it, beside any copy kept before.
    std::string kept;
    if (parsed.damaged || !usable) {
        kept = "settings.unreadable";
        // Looks for the first free key: with "settings.unreadable" and "settings.unreadable.1"
        // taken, the loop stops at "settings.unreadable.2".
        for (int n = 1; store && store->hasKey(kept); ++n) kept = "settings.unreadable." + std::to_string(n);
        if (store) store->setString(kept, text);
    }
    if (!usable) {
        Log::write("Stored settings are unreadable; kept as " + kept + ", using the built-in default");
        return SettingsDocument::builtInDefault();
    }
    // Good sections without presets are still the user's values: only the presets come back.
    if (SettingsDocument::restorePresets(document, SettingsDocument::builtInDefault()))
        Log::write("Stored settings had no usable presets; the built-in presets were restored");
    if (parsed.damaged)
        Log::write("Stored settings were partly unreadable; kept as " + kept + ", using all that could be read");
    // document is a reference into parsed, so without the move the whole tree would be copied.
    return std::move(document);
}

// Works in place and inside "sections" only, so the kept texts of the other root members stay
// valid. False also when there is no document or no live sections.
bool NavierStokesSettings::repairValues() {
    Json* sections = settingsObj ? JsonWriter::find(*settingsObj, {"sections"}) : nullptr;
    if (!sections) return false;
    // The built-in parse is read in place: a copy of the whole document per start would cost more
    // than the repair itself.
    auto repaired = ParameterRepair::repair(*sections, SettingsDocument::builtInSections());
    if (repaired.empty()) return false;
    // One line for the lot, however many there are.
    constexpr std::size_t named = 6;
    std::string names;
    for (std::size_t i = 0; i < std::min(named, repaired.size()); ++i) names += (i ? ", " : "") + repaired[i];
    // With eight repaired values the line lists six names and ends in "and 2 more".
    if (repaired.size() > named) names += " and " + std::to_string(repaired.size() - named) + " more";
    Log::write("Settings values out of range or unusable, replaced by the nearest valid ones: " + names);
    return true;
}

// --- Saving -----------------------------------------------------------------------------------

void NavierStokesSettings::update() { followStore(); }

void NavierStokesSettings::followStore() {
    PreferenceStore* store = PreferenceStore::instance();
    if (!store || !settingsObj) return;
    std::uint64_t changes = store->outsideChanges();
    if (changes == seenOutsideChanges) return;
    // Noted before parsing, so a stored text that cannot be read is tried once per change and not
    // again on each update.
    seenOutsideChanges = changes;
    // Their live look stays theirs; their presets become ours too.
    auto theirs = SettingsDocument::parseObject(store->getString("settings"));
    if (!theirs) return;
    // The base is what this component last stored. If it does not parse, the merge gets null and
    // can only add presets, not replace any.
    auto base = SettingsDocument::parseObject(lastSavedText);
    if (!PresetMerge::mergeInto(*settingsObj, base ? &*base : nullptr, *theirs)) return;
    // Presets lie outside "sections", so the kept member texts no longer match the document. The
    // merge itself stores nothing; the merged presets go out with the next save.
    memberTextsCurrent = false;
    Log::write("Presets saved in another window came in");
    SettingsEvents::announce({SettingsChange::Kind::reloaded, *this});
}

std::string NavierStokesSettings::documentText(bool valuesOnly) {
    const Json& root = *settingsObj;
    bool reuse = valuesOnly && memberTextsCurrent && memberTexts.size() == root.size();
    std::size_t at = 0;
    // The kept texts are matched by position, so the same keys in another order also force a
    // rebuild.
    for (auto member = root.begin(); reuse && member != root.end(); ++member) reuse = memberTexts[at++].first == member.key();
    if (!reuse) {
        // "sections" gets an empty placeholder here, which keeps each index in memberTexts equal
        // to the member's position in the root.
        memberTexts.clear();
        for (const auto& [key, value] : root.items())
            memberTexts.emplace_back(key, key == "sections" ? std::string() : SettingsDocument::compactText(value));
        memberTextsCurrent = true;
    }
    // The same text as serialising the whole root at once.
    std::string text = "{";
    at = 0;
    for (auto member = root.begin(); member != root.end(); ++member, ++at) {
        if (at) text += ',';
        // The key goes through Json so that it comes out quoted and escaped.
        text += SettingsDocument::compactText(Json(member.key()));
        text += ':';
        // "sections" is serialised afresh each time; with reuse, the other members are copied from
        // their kept texts.
        text += member.key() == "sections" ? SettingsDocument::compactText(*member) : memberTexts[at].second;
    }
    return text + '}';
}

void NavierStokesSettings::saveSettings() { save(false, {SettingsChange::Kind::document, *this}); }

void NavierStokesSettings::saveValues() { save(true, {SettingsChange::Kind::document, *this}); }

void NavierStokesSettings::saveValue(std::string_view section, std::string_view name, bool valuesOnly) {
    save(valuesOnly, {SettingsChange::Kind::value, *this, section, name});
}

void NavierStokesSettings::sectionsReplaced(bool repair) {
    if (repair) repairValues();
    // Read before the announcement, so the autopilot hears the preset's values with the rest.
    readAutopilot();
    save(false, {SettingsChange::Kind::sectionsReplaced, *this});
}

void NavierStokesSettings::save(bool valuesOnly, const SettingsChange& change) {
    if (!settingsObj) return;
    followStore();  // what another writer stored is never written over
    // While storing is held, the store and lastSavedText stay untouched, but the frame rate and
    // the announcement below still follow the live document.
    PreferenceStore* store = storingHeld ? nullptr : PreferenceStore::instance();
    if (store) {
        // Has to come after followStore: a merge there clears memberTextsCurrent, so even a
        // valuesOnly save writes the presets that came in.
        lastSavedText = documentText(valuesOnly);
        store->setString("settings", lastSavedText);
    }
    if (Host::exists()) {
        Host& host = Host::current();
        const Json* fps = listValue("Others", "FPS");
        // The host is only told when its rate differs from the chosen one, so moving an unrelated
        // slider does not set it again.
        if (!JsonReader::equals(fps, double(host.targetFrameRate()))) host.setTargetFrameRate(JsonReader::toInt(fps));
    }
    SettingsEvents::announce(change);  // the simulation uploads its shader parameters from here
}

// --- Autopilot --------------------------------------------------------------------------------

void NavierStokesSettings::readAutopilot() {
    autopilot.enabled = getBool("Autopilot", "Enabled");
    // Fingers is a list parameter, so its number sits one level deeper, under "current" / "value".
    autopilot.fingers = listValueInt("Autopilot", "Fingers");
    autopilot.speed = getFloat("Autopilot", "Speed");
}

void NavierStokesSettings::refreshAutopilot() {
    readAutopilot();
    // The autopilot takes them up; without one (unit tests, a scene without fluid) they are kept here.
    SettingsEvents::announce({SettingsChange::Kind::autopilot, *this});
}

// --- Reading ----------------------------------------------------------------------------------

const Json* NavierStokesSettings::parameter(std::string_view section, std::string_view name) const {
    // The result points into the live tree. Do not hold it across a change of the document:
    // ordered_json keeps members in a vector, which can move them.
    return JsonReader::at(settingsObj.get(), {"sections", section, name});
}

const Json* NavierStokesSettings::current(std::string_view section, std::string_view name) const {
    return JsonReader::member(parameter(section, name), "current");
}

bool NavierStokesSettings::getBool(std::string_view section, std::string_view name) const {
    return JsonReader::toBool(current(section, name));
}

float NavierStokesSettings::getFloat(std::string_view section, std::string_view name) const {
    return JsonReader::toFloat(current(section, name));
}

int NavierStokesSettings::getInt(std::string_view section, std::string_view name) const {
    return JsonReader::toInt(current(section, name));
}

std::optional<std::string> NavierStokesSettings::getText(std::string_view section, std::string_view name) const {
    return JsonReader::toText(current(section, name));
}

const Json* NavierStokesSettings::listValue(std::string_view section, std::string_view name) const {
    // For lists "current" is an object holding the chosen option: ("Others", "FPS") reads sections
    // / Others / FPS / current / value.
    return JsonReader::member(current(section, name), "value");
}

float NavierStokesSettings::listValueFloat(std::string_view section, std::string_view name) const {
    return JsonReader::toFloat(listValue(section, name));
}

int NavierStokesSettings::listValueInt(std::string_view section, std::string_view name) const {
    return JsonReader::toInt(listValue(section, name));
}

std::optional<std::string> NavierStokesSettings::listValueText(std::string_view section, std::string_view name) const {
    return JsonReader::toText(listValue(section, name));
}

std::optional<std::string> NavierStokesSettings::listName(std::string_view section, std::string_view name) const {
    return JsonReader::toText(JsonReader::member(current(section, name), "name"));
}

int NavierStokesSettings::imageIndexInt(std::string_view section, std::string_view name) const {
    // Repaired image lists hold "index" as decimal text; this reads it as a number, imageIndexText
    // as text.
    return JsonReader::toInt(JsonReader::member(current(section, name), "index"));
}

std::optional<std::string> NavierStokesSettings::imageIndexText(std::string_view section, std::string_view name) const {
    return JsonReader::toText(JsonReader::member(current(section, name), "index"));
}
