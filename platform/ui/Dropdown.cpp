#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/ui/UiStyle.h"

void Dropdown::clearOptions() {
    optionTexts.clear();
    selected = 0;
}

void Dropdown::addOption(std::string text) { optionTexts.push_back(std::move(text)); }

int Dropdown::clamped(int index) const {
    if (optionTexts.empty()) return 0;
    return std::clamp(index, 0, int(optionTexts.size()) - 1);
}

const std::string& Dropdown::selectedText() const {
    static const std::string none;
    return optionTexts.empty() ? none : optionTexts[size_t(clamped(selected))];
}

void Dropdown::setValue(int index) {
    int next = clamped(index);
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
    const UiRect& r = context.rect;
    if (!UiStyle::place(r)) return;
    float ppu = context.pixelsPerUnit;
    ImGui::BeginDisabled(!interactable);
    if (ImGui::InvisibleButton("##dropdown", ImVec2(r.width, r.height))) ImGui::OpenPopup("##options");
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(UiStyle::min(r), UiStyle::max(r),
                        UiStyle::u32(ImGui::IsItemActive() ? UiStyle::controlActive : UiStyle::control),
                        UiStyle::rounding * ppu);
    float size = fontSize * ppu, pad = 10 * ppu;
    ImVec4 clip(r.x, r.y, r.x + r.width - size, r.y + r.height);
    const std::string& shown = selectedText();
    list->AddText(ImGui::GetFont(), size, ImVec2(r.x + pad, r.y + (r.height - size) * 0.5f),
                  UiStyle::u32(UiStyle::text), shown.c_str(), nullptr, 0, &clip);
    // A small downward triangle marks it as a list.
    float tx = r.x + r.width - pad - size * 0.5f, ty = r.y + r.height * 0.5f, t = size * 0.25f;
    list->AddTriangleFilled(ImVec2(tx - t, ty - t * 0.5f), ImVec2(tx + t, ty - t * 0.5f), ImVec2(tx, ty + t * 0.7f),
                            UiStyle::u32(UiStyle::textDim));
    ImGui::EndDisabled();

    ImGui::SetNextWindowPos(ImVec2(r.x, r.y + r.height));
    float maxHeight = ImGui::GetIO().DisplaySize.y - (r.y + r.height);
    ImGui::SetNextWindowSizeConstraints(ImVec2(r.width, 0), ImVec2(r.width, std::max(r.height * 2, maxHeight)));
    ImGui::PushStyleColor(ImGuiCol_PopupBg, ImVec4(0.08f, 0.09f, 0.13f, 0.97f));
    if (ImGui::BeginPopup("##options")) {
        UiStyle::fontFor(fontSize, ppu);
        for (size_t i = 0; i < optionTexts.size(); ++i) {
            ImGui::PushID(int(i));
            bool isSelected = int(i) == selected;
            // Rows as tall as the control itself: easy to hit with a finger.
            if (ImGui::Selectable(optionTexts[i].c_str(), isSelected, 0, ImVec2(0, r.height * 0.8f))) {
                ImGui::CloseCurrentPopup();
                setValue(int(i));
            }
            ImGui::PopID();
        }
        ImGui::EndPopup();
    }
    ImGui::PopStyleColor();
}
