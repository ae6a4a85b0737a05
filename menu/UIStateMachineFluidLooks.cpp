// Looks shared as links: "Share look" hands the current look over as a link; a run opened with such
// a link shows its look and offers to keep it as a preset, with the same name rules and the same
// replace question as "Save as ...".
#include "menu/UIStateMachineFluid.h"

#include <variant>

#include "media/MediaMessage.h"
#include "menu/InputAccept.h"
#include "platform/engine/GameObject.h"
#include "platform/sys/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/TextField.h"
#include "settings/JsonReader.h"
#include "settings/LookLink.h"
#include "settings/NavierStokesSettings.h"
#include "settings/SettingsDocument.h"

void UIStateMachineFluid::shareLook() {
    const Json* sections = JsonReader::member(document(), "sections");
    if (!sections) return;
    std::string link = LookLink::link(SharedLink::baseUrl(), *sections, SettingsDocument::builtInSections());
    Log::write("Link to this look: " + link);
    startRoutine(tellWhenHanded(SharedLink::hand(link)));
}

Routine UIStateMachineFluid::tellWhenHanded(std::shared_ptr<const SharedLink::Handing> handing) {
    WaitUntil handed{[handing] { return handing->finished(); }};
    co_await handed;
    switch (handing->outcome()) {
        case Handover::shared: MediaMessage::show("Link shared"); break;
        case Handover::copied: MediaMessage::show("Link copied"); break;
        case Handover::failed: MediaMessage::show("The link could not be copied"); break;
        default: break;  // the user closed the share sheet
    }
}

void UIStateMachineFluid::openLookLink(const std::string& link) {
    auto decoded = LookLink::decode(link, SettingsDocument::builtInSections());
    const Json* look = std::get_if<Json>(&decoded);
    if (!look) {
        MediaMessage::show(LookLink::refusal);
        return;
    }
    // Shown, not yet stored: the user's own look stays in the store, and here, until they choose.
    const Json* live = JsonReader::member(document(), "sections");
    if (lookPanel && !ownLook && live) ownLook = *live;
    if (Settings && ownLook) Settings->storingHeld = true;
    loadSections(*look);
    Log::write("Opened a shared look");
    if (!lookPanel) return;
    GameObject* row = lookPanel->findChild("NameRow");
    GameObject* field = row ? row->findChild("InputField") : nullptr;
    auto* accept = field ? field->getComponent<InputAccept>() : nullptr;
    if (accept) {
        accept->wire();
        accept->handler = [this](const std::string& name) { keepLook(name); };
        if (auto* text = field->getComponent<TextField>()) text->setText(defaultLookName);
    }
    if (auto* animator = lookPanel->getComponent<PanelAnimator>()) animator->show();
    else lookPanel->setActive(true);
}

void UIStateMachineFluid::answerLook() {
    if (!lookPanel) return;
    if (auto* animator = lookPanel->getComponent<PanelAnimator>()) animator->hide();
    else lookPanel->setActive(false);
    endLookPreview(false);
}

void UIStateMachineFluid::keepLook(const std::string& name) {
    if (auto* animator = lookPanel ? lookPanel->getComponent<PanelAnimator>() : nullptr) animator->hide();
    else if (lookPanel) lookPanel->setActive(false);
    // The replace question may come while the menu is closed; it must not close with it.
    replaceAskedForLook = true;
    savePreset(name);  // storing the preset keeps the look
    if (pendingPresetName.empty()) {
        replaceAskedForLook = false;
        endLookPreview(false);  // nothing was saved (a name of spaces only)
    }
}

void UIStateMachineFluid::endLookPreview(bool keepShared) {
    if (!ownLook) return;
    Json own = std::move(*ownLook);
    ownLook.reset();
    if (Settings) Settings->storingHeld = false;
    if (keepShared) save();
    else loadSections(own, false);
}
