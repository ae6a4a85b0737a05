/*
 * Wraps ImGui's one-line input: draw() lets it edit a copy of the text and passes a change to
 * setText(), which cuts it to the limit, compares and fires.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/UiStyle.h"

#include <imgui_stdlib.h>

std::string TextField::limited(const std::string& text) const {
    // The limit counts bytes: with 4, "abcé" is 5 bytes and text[4] is the second byte of é, so
    // the cut moves back to 3 and leaves "abc".
    if (text.size() <= characterLimit) return text;
    // Cut on a character boundary, not inside a multi-byte UTF-8 sequence.
    size_t end = characterLimit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void TextField::setText(const std::string& text) {
    std::string next = limited(text);
    if (next == current) return;
    current = next;
    fire(onValueChanged, current);
}

void TextField::setTextWithoutNotify(const std::string& text) { current = limited(text); }

void TextField::endEdit() { fire(onEndEdit, current); }

void TextField::draw(const UiDrawContext& context) {
    const UiRect& r = context.rect;
    if (!UiStyle::place(r)) return;
    float ppu = context.pixelsPerUnit;
    UiStyle::fontFor(fontSize, ppu);
    float textHeight = ImGui::GetFontSize();
    // Half the spare height as padding makes the frame fill the rectangle: height 40 with text 20
    // gives 10 above and below.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10 * ppu, std::max(0.0f, (r.height - textHeight) * 0.5f)));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, UiStyle::rounding * ppu);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(UiStyle::control.r, UiStyle::control.g, UiStyle::control.b, UiStyle::control.a));
    ImGui::BeginDisabled(!interactable);
    ImGui::SetNextItemWidth(r.width);
    std::string edited = current;
    bool changed = ImGui::InputTextWithHint("##text", placeholder.c_str(), &edited);
    bool finished = ImGui::IsItemDeactivatedAfterEdit();
    ImGui::EndDisabled();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    if (changed) setText(edited);
    // Runs after setText(), so the handler gets the final text.
    if (finished) endEdit();
}
