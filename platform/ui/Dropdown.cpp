/*
 * Draws the closed control and its option list, an ImGui popup, and keeps the selected index
 * within the options. A finished press in draw() opens the popup; drawOptions() then shows it, and
 * a tapped row goes through setValue(), which fires the callback. listOpen links one frame to the
 * next: draw() saves and clears it, and drawOptions() sets it again as long as the popup is up.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/ui/UiStyle.h"

// Falls back to index 0 without firing onValueChanged, whatever was selected before.
void Dropdown::clearOptions() {
    optionTexts.clear();
    selected = 0;
}

void Dropdown::addOption(std::string text) { optionTexts.push_back(std::move(text)); }

int Dropdown::clamped(int index) const {
    // std::clamp needs its upper bound to be no less than the lower one, and an empty list would
    // give -1. With three options, -1 becomes 0 and 7 becomes 2.
    if (optionTexts.empty()) return 0;
    return std::clamp(index, 0, int(optionTexts.size()) - 1);
}

const std::string& Dropdown::selectedText() const {
    // Static, so the returned reference stays valid when there are no options.
    static const std::string none;
    return optionTexts.empty() ? none : optionTexts[size_t(clamped(selected))];
}

void Dropdown::setValue(int index) {
    int next = clamped(index);
    // Compared after clamping: with three options and the last one selected, setValue(9) changes
    // nothing and fires nothing.
    if (next == selected) return;
    selected = next;
    fire(onValueChanged, selected);
}

void Dropdown::setValueWithoutNotify(int index) { selected = clamped(index); }

bool Dropdown::selectText(const std::string& text) {
    auto it = std::find(optionTexts.begin(), optionTexts.end(), text);
    if (it == optionTexts.end()) return false;
    setValue(int(it - optionTexts.begin()));
    return true;
}

void Dropdown::draw(const UiDrawContext& context) {
    const bool wasOpen = listOpen;
    // Cleared ahead of the early return below, so a dropdown that is not drawn stops claiming
    // every pointer.
    listOpen = false;
    const UiRect& r = context.rect;
    if (!UiStyle::place(r)) return;
    float ppu = context.pixelsPerUnit;
    ImGui::BeginDisabled(!interactable);
    bool pressed = ImGui::InvisibleButton("##dropdown", ImVec2(r.width, r.height));
    // A press on the control while its list is open closes the list (ImGui does that as the
    // press begins); the release must not open it again.
    if (ImGui::IsItemActivated()) pressClosedList = wasOpen;
    // The press and its release usually fall in different frames, which is why pressClosedList is
    // a member and not a local.
    if (pressed && !pressClosedList) ImGui::OpenPopup("##options");
    ImDrawList* list = ImGui::GetWindowDrawList();
    UiStyle::fillRect(list, UiStyle::min(r), UiStyle::max(r),
                        UiStyle::u32(ImGui::IsItemActive() ? UiStyle::controlActive : UiStyle::control),
                        UiStyle::rounding * ppu);
    float size = fontSize * ppu, pad = UiStyle::textPadding * ppu;
    // Ends the text one font size short of the right edge, which keeps it off the triangle.
    ImVec4 clip(r.x, r.y, r.x + r.width - size, r.y + r.height);
    std::string shown = UiStyle::fitted(selectedText(), size, r.width - size - 2 * pad);
    list->AddText(ImGui::GetFont(), size, ImVec2(r.x + pad, r.y + (r.height - size) * 0.5f),
                  UiStyle::u32(UiStyle::text), shown.c_str(), nullptr, 0, &clip);
    // A small downward triangle marks it as a list.
    float tx = r.x + r.width - pad - size * 0.5f, ty = r.y + r.height * 0.5f, t = size * 0.25f;
    list->AddTriangleFilled(ImVec2(tx - t, ty - t * 0.5f), ImVec2(tx + t, ty - t * 0.5f), ImVec2(tx, ty + t * 0.7f),
                            UiStyle::u32(UiStyle::textDim));
    ImGui::EndDisabled();
    // Called after EndDisabled so the list is not drawn as part of the disabled block, and in the
    // same window and ID scope as OpenPopup, since ImGui matches "##options" by that scope.
    drawOptions(r, ppu);
}

// For a control at y 500, 40 high, in a 720 window, ten options of 36 want 360. Below there is
// only 180 and above 500, so the list goes above, from y 140 to 500.
UiRect Dropdown::optionsRect(const UiRect& control, float optionHeight, size_t count, float windowHeight) {
    float wanted = optionHeight * float(count);
    float below = windowHeight - (control.y + control.height), above = control.y;
    // Below the control when the options fit there or there is more room below than above.
    if (wanted <= below || below >= above) return {control.x, control.y + control.height, control.width, std::min(wanted, below)};
    float height = std::min(wanted, above);
    return {control.x, control.y - height, control.width, height};
}

void Dropdown::drawOptions(const UiRect& r, float ppu) {
    const float optionHeight = r.height * 0.9f;  // about as tall as the control: easy to hit with a finger
    UiRect place = optionsRect(r, optionHeight, optionTexts.size(), ImGui::GetIO().DisplaySize.y);
    ImGui::SetNextWindowPos(ImVec2(place.x, place.y));
    ImGui::SetNextWindowSize(ImVec2(place.width, place.height));
    ImGui::PushStyleColor(ImGuiCol_PopupBg, ImVec4(UiStyle::popup.r, UiStyle::popup.g, UiStyle::popup.b, 1));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(UiStyle::popupEdge.r, UiStyle::popupEdge.g, UiStyle::popupEdge.b, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 1);  // an open list is never faded with what lies below
    if (ImGui::BeginPopup("##options")) {
        listOpen = true;
        ImDrawList* list = ImGui::GetWindowDrawList();
        float size = fontSize * ppu, pad = UiStyle::textPadding * ppu;
        for (size_t i = 0; i < optionTexts.size(); ++i) {
            // Every row uses the label "##option", so the index is what gives each its own ImGui
            // ID.
            ImGui::PushID(int(i));
            ImVec2 at = ImGui::GetCursorScreenPos();
            if (ImGui::Selectable("##option", int(i) == selected, 0, ImVec2(place.width, optionHeight))) {
                ImGui::CloseCurrentPopup();
                setValue(int(i));
            }
            ImVec4 clip(at.x + pad, at.y, at.x + place.width - pad, at.y + optionHeight);
            std::string shown = UiStyle::fitted(optionTexts[i], size, place.width - 2 * pad);
            list->AddText(ImGui::GetFont(), size, ImVec2(at.x + pad, at.y + (optionHeight - size) * 0.5f),
                          UiStyle::u32(UiStyle::text), shown.c_str(), nullptr, 0, &clip);
            ImGui::PopID();
        }
        ImGui::EndPopup();
    }
    // The counts must match the four style variables and two colours pushed above; they are popped
    // whether or not the popup was open, unlike EndPopup.
    ImGui::PopStyleVar(4);
    ImGui::PopStyleColor(2);
}
