/*
 * Builds a hidden panel with a dot and a text, then switches it between three states: dot with
 * elapsed time, text alone while saving, and hidden. build() sets the panel, dot and label
 * pointers that the other methods use unchecked. Both show methods may be called every frame,
 * since they write the label only when its text changes.
 */
#include "media/RecordingIndicator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr float width = 132, height = 40, dotSide = 14;  // units
}  // namespace

RecordingIndicator& RecordingIndicator::build(Scene& scene) {
    GameObject& root = scene.createObject(objectName);
    root.addComponent<RectTransform>().stretch();
    root.addComponent<Canvas>().sortOrder = 20;  // above the menu, like the messages
    auto& indicator = root.addComponent<RecordingIndicator>();

    // An image, not a panel, as backdrop: it takes no touches.
    GameObject& panel = scene.createObject("RecordingPanel", &root);
    panel.addComponent<RectTransform>().place({0.5f, 0}, {0.5f, 0}, {0, 20}, {width, height});
    auto& backdrop = panel.addComponent<Image>();
    backdrop.color = {0.05f, 0.06f, 0.09f, 0.78f};
    // Half the height, 40 / 2 = 20, rounds the ends into half circles.
    backdrop.rounding = height / 2;

    GameObject& dot = scene.createObject("RecordingDot", &panel);
    dot.addComponent<RectTransform>().place({0, 0.5f}, {0, 0.5f}, {16, 0}, {dotSide, dotSide});
    auto& red = dot.addComponent<Image>();
    red.color = {0.92f, 0.16f, 0.14f, 1};
    red.rounding = dotSide / 2;

    GameObject& text = scene.createObject("RecordingTime", &panel);
    auto& textRect = text.addComponent<RectTransform>();
    textRect.stretch();
    // The text starts right of the dot, 16 + 14 + 8 = 46 units in. The width gives up those 46 and
    // 12 more for the right end, leaving 74 of the panel's 132.
    textRect.position = {16 + dotSide + 8, 0};
    textRect.size = {-(16 + dotSide + 8) - 12, 0};
    auto& label = text.addComponent<Label>();
    label.fontSize = 18;

    panel.setActive(false);
    indicator.panel = &panel;
    indicator.dot = &dot;
    indicator.label = &label;
    return indicator;
}

void RecordingIndicator::showRecording(double seconds) {
    std::string text = elapsedText(seconds);
    if (text != label->text) label->text = std::move(text);
    // showSaving() switches the dot off, so the next recording has to switch it on again.
    dot->setActive(true);
    panel->setActive(true);
}

void RecordingIndicator::showSaving() {
    if (label->text != "Saving video...") label->text = "Saving video...";
    dot->setActive(false);
    panel->setActive(true);
}

void RecordingIndicator::hide() { panel->setActive(false); }
bool RecordingIndicator::shown() const { return panel->activeSelf(); }

std::string RecordingIndicator::elapsedText(double seconds) {
    // NaN, infinite and negative times count as 0, and the cap at 1e9 keeps the conversion in
    // range. Fractions are cut: 59.9 shows as 0:59.
    const long long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::min(seconds, 1e9)) : 0;
    char text[32];
    // 3725 seconds give 1:02:05 and 125 give 2:05; the hours appear only from 3600 on.
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    else std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    return text;
}
