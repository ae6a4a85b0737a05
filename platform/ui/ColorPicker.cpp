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
    // ImGui keeps room right of the wheel for a bar it does not draw with the wheel; asking for
    // that much more makes the wheel exactly `side` across, centred in the rectangle.
    ImGui::SetNextItemWidth(side + ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x);
    float rgb[3] = {current.r, current.g, current.b};
    ImGui::BeginDisabled(!interactable);
    bool changed = ImGui::ColorPicker3("##picker", rgb,
                                       ImGuiColorEditFlags_PickerHueWheel | ImGuiColorEditFlags_NoSidePreview |
                                           ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel);
    ImGui::EndDisabled();
    if (changed) setColor(Color(rgb[0], rgb[1], rgb[2], current.a));
}
