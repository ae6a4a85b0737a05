// The menu shows the user's own "Resolution"; while adaptive quality draws the fluid below it, a
// small line under the row says so, and goes again once the frame rate allows the choice.
#include "menu/UIStateMachineFluid.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Label.h"
#include "simulation/NavierStokesSim.h"

void UIStateMachineFluid::createAdaptedNote() {
    if (!headingObj) return;
    GameObject& row = copyRow(*headingObj);
    row.setName("AdaptedNote");
    if (auto* label = row.getComponent<Label>()) {
        label->fontSize *= 0.75f;
        label->color.a = 0.7f;
        label->wrap = true;
        label->text.clear();
    }
    adaptedNoteRow = &row;
    refreshAdaptedNote();
}

void UIStateMachineFluid::refreshAdaptedNote() {
    if (!adaptedNoteRow) return;
    NavierStokesSim* sim = simulation();
    std::string note = sim ? sim->adaptedNote() : std::string();
    auto* label = adaptedNoteRow->getComponent<Label>();
    if (label && label->text != note) label->text = note;
    if (adaptedNoteRow->activeSelf() != !note.empty()) adaptedNoteRow->setActive(!note.empty());
}
