/*
 * Turns drags, wheel turns and elapsed time into a pixel offset for the content, and draws the
 * clipping and the indicator around it. scrolled holds the offset and glide its speed, while
 * pressed and isDragging tell a resting finger from a scrolling one. setExtent() has to report the
 * heights first: until then maxOffset() is 0 and a drag cannot move the content. Pointer input is
 * read in drawAfterChildren(), when the children have already been drawn for this frame.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include <imgui_internal.h>

#include "platform/engine/GameObject.h"
#include "platform/ui/UiStyle.h"

std::unique_ptr<Component> ScrollView::clone() const {
    auto copy = std::make_unique<ScrollView>(*this);
    copy->pressed = copy->isDragging = false;  // a template's copy starts at rest
    copy->glide = 0;
    return copy;
}

GameObject* ScrollView::content() const {
    for (GameObject* child : gameObject().children())
        if (!child->destroyed()) return child;
    return nullptr;
}

float ScrollView::maxOffset() const { return std::max(0.0f, contentHeight - viewHeight); }

void ScrollView::setOffset(float pixels) {
    // NaN would pass through std::clamp unchanged and stick, so a value that is not finite becomes
    // 0.
    scrolled = std::isfinite(pixels) ? pixels : 0.0f;
    glide = 0;
}

void ScrollView::setExtent(float view, float contentPixels) {
    viewHeight = view;
    contentHeight = contentPixels;
    // With a view of 300 and content of 500 the offset stays within 0..200; content shorter than
    // the view gives 0..0.
    float clampedOffset = std::clamp(scrolled, 0.0f, maxOffset());
    if (clampedOffset != scrolled) glide = 0;  // hit an end: the glide stops there
    scrolled = clampedOffset;
}

void ScrollView::glideFor(float seconds) {
    if (isDragging || pressed || seconds <= 0) return;
    // The decay below never reaches zero by itself, so under 1 pixel per second the glide ends.
    if (std::fabs(glide) < 1) {
        glide = 0;
        return;
    }
    scrolled += glide * seconds;
    // Raising the rate to the elapsed time makes the slowdown independent of the frame rate: at
    // 0.1, two steps of half a second leave the same tenth as one whole second.
    glide *= std::pow(decelerationRate, seconds);
    float clampedOffset = std::clamp(scrolled, 0.0f, maxOffset());
    if (clampedOffset != scrolled) glide = 0;
    scrolled = clampedOffset;
}

void ScrollView::pointerDown(float x, float y) {
    pressed = true;
    isDragging = false;
    pressX = x;
    pressY = lastY = y;
    glide = 0;  // a touch stops a glide, as on a phone
}

bool ScrollView::pointerMove(float x, float y, float pixelsPerUnit, float seconds) {
    if (!pressed) return false;
    if (!isDragging) {
        float dy = y - pressY, dx = x - pressX;
        // Too short or mostly sideways a move stays a press; at 2 pixels per unit the default
        // threshold is 16 pixels.
        if (std::fabs(dy) < dragThreshold * pixelsPerUnit || std::fabs(dy) < std::fabs(dx)) return false;
        isDragging = true;
        // Starting from the present y keeps the content from jumping by the threshold distance.
        lastY = y;
    }
    float step = lastY - y;  // finger up: content up
    lastY = y;
    scrolled = std::clamp(scrolled + step, 0.0f, maxOffset());
    // A finger that rests before release halves the speed on each frame, so the content does not
    // fly off.
    if (seconds > 0) glide = glide * 0.5f + step / seconds * 0.5f;  // smoothed release speed
    return true;
}

void ScrollView::pointerUp() {
    if (!isDragging) glide = 0;
    pressed = isDragging = false;
}

void ScrollView::draw(const UiDrawContext& context) {
    // Stays pushed while the children draw; drawAfterChildren() must pop it.
    ImGui::PushClipRect(UiStyle::min(context.rect), UiStyle::max(context.rect), true);
}

void ScrollView::drawAfterChildren(const UiDrawContext& context) {
    ImGui::PopClipRect();
    const UiRect& r = context.rect;
    ImGuiIO& io = ImGui::GetIO();
    Vector2 mouse{io.MousePos.x, io.MousePos.y};
    bool inside = r.contains(mouse) && ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    if (ImGui::IsMouseClicked(0) && inside) pointerDown(mouse.x, mouse.y);
    // Beneath an open dialog the pointer is away: a press held from before ends here.
    if (pressed && io.MouseDown[0] && ImGui::IsMousePosValid()) {
        bool wasDragging = isDragging;
        if (pointerMove(mouse.x, mouse.y, context.pixelsPerUnit, io.DeltaTime) && !wasDragging)
            ImGui::ClearActiveID();  // the drag is a scroll: the control it began on must not act
    } else if (pressed) {
        pointerUp();
    }
    if (inside && io.MouseWheel != 0) setOffset(scrolled - io.MouseWheel * wheelStep * context.pixelsPerUnit);
    glideFor(io.DeltaTime);

    // A thin indicator shows where the view is while there is more to see.
    if (contentHeight > viewHeight && viewHeight > 0) {
        // The bar's share of the track equals the visible share of the content: 300 of 900 pixels
        // gives a third, but at least 16 units.
        float barHeight = std::max(r.height * viewHeight / contentHeight, 16 * context.pixelsPerUnit);
        float t = maxOffset() > 0 ? scrolled / maxOffset() : 0;
        float y = r.y + (r.height - barHeight) * t, w = 3 * context.pixelsPerUnit;
        UiStyle::fillRect(ImGui::GetWindowDrawList(), ImVec2(r.x + r.width - 2 * w, y), ImVec2(r.x + r.width - w, y + barHeight),
                                                  UiStyle::u32(Color(1, 1, 1, 0.25f)), w);
    }
}
