/*
 * Maps a pointer's x to a value between minValue and maxValue, and the value back to a knob
 * position. Both setters pass through clamped(), and setValue() adds the change test and the
 * event. draw() works out the dragged value early but applies it last.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiStyle.h"

float Slider::clamped(float value) const {
    // NaN keeps the present value, since clamping would let it through.
    if (std::isnan(value)) return current;
    // The limits may be given in either order; std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    return std::clamp(value, lo, hi);
}

void Slider::setValue(float value) {
    float next = clamped(value);
    if (next == current) return;
    current = next;
    fire(onValueChanged, current);
}

void Slider::setValueWithoutNotify(float value) { current = clamped(value); }

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    // A reversed range works too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75. An empty
    // range would divide by zero, so it yields 0.
    return span == 0 ? 0.0f : std::clamp((current - minValue) / span, 0.0f, 1.0f);
}

void Slider::draw(const UiDrawContext& context) {
    const UiRect& r = context.rect;
    if (!UiStyle::place(r)) return;
    ImGui::BeginDisabled(!interactable);
    ImGui::InvisibleButton("##slider", ImVec2(r.width, r.height));
    float knob = std::min(r.height * 0.32f, 14 * context.pixelsPerUnit);
    // The track is inset by the knob's radius so that its centre can reach both ends; the minimum
    // of 1 keeps the division below valid in a narrow rectangle.
    float left = r.x + knob, width = std::max(1.0f, r.width - 2 * knob);
    bool dragging = ImGui::IsItemActive();
    float target = current;
    if (dragging) {
        float t = std::clamp((ImGui::GetIO().MousePos.x - left) / width, 0.0f, 1.0f);
        target = minValue + (maxValue - minValue) * t;
    }
    float cy = r.y + r.height * 0.5f, track = std::max(2.0f, 4 * context.pixelsPerUnit);
    ImDrawList* list = ImGui::GetWindowDrawList();
    float kx = left + width * normalizedValue();
    UiStyle::fillRect(list, ImVec2(left, cy - track * 0.5f), ImVec2(left + width, cy + track * 0.5f),
                        UiStyle::u32(UiStyle::control), track);
    UiStyle::fillRect(list, ImVec2(left, cy - track * 0.5f), ImVec2(kx, cy + track * 0.5f), UiStyle::u32(UiStyle::accent),
                        track);
    UiStyle::fillCircle(list, ImVec2(kx, cy), dragging ? knob * 1.15f : knob, UiStyle::u32(UiStyle::text));
    ImGui::EndDisabled();
    // Comes after all drawing because the handler may rebuild the tree that holds this slider; the
    // knob therefore shows the new value on the next draw.
    if (dragging) setValue(target);
}
