#include "platform/ui/ColorPicker.h"

#include <algorithm>

#include "platform/ui/UiStyle.h"

void ColorPicker::setColor(Color color) {
    if (color == current) return;
    current = color;
    fire(onColorChanged, current);
}

void ColorPicker::draw(const UiDrawContext& context) {
    const UiRect& r = context.rect;
    if (!UiStyle::place(r)) return;
    float side = std::min(r.width, r.height);
    ImGui::SetCursorScreenPos(ImVec2(r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f));
    ImGui::SetNextItemWidth(side);
    float rgb[3] = {current.r, current.g, current.b};
    ImGui::BeginDisabled(!interactable);
    bool changed = ImGui::ColorPicker3("##picker", rgb,
                                       ImGuiColorEditFlags_PickerHueWheel | ImGuiColorEditFlags_NoSidePreview |
                                           ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel);
    ImGui::EndDisabled();
    if (changed) setColor(Color(rgb[0], rgb[1], rgb[2], current.a));
}
