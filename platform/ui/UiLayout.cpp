/*
 * Turns anchors, pivots and units into pixel rectangles from the top down: layout() gives the
 * canvas root the window, place() resolves one object and recurses, and stack() hands place()
 * ready-made slots for VerticalLayout children. The results land in each RectTransform, where
 * hit() reads them, so layout() must run first. Two heights travel back up: that of a fitted
 * stack, and that of scrolled content, which goes to setExtent().
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PanelAnimator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/VerticalLayout.h"

// Layout only reads the tree (it runs before every draw and hit test), so it walks the
// children lists in place.
namespace {
bool shown(const GameObject& o) { return !o.destroyed() && o.activeSelf(); }

UiRect placeIn(const RectTransform& t, const UiRect& parent, float parentPpu) {
    Vector2 anchorSpan = t.anchorMax - t.anchorMin;
    // Size adds to the anchored span: in a parent 400 wide at x 0, anchors 0..1, size -20 and 2
    // pixels per unit give 400 - 40 = 360. With pivot 0.5 the anchor point is 200, so x is 200 -
    // 180 = 20.
    float w = (parent.width * anchorSpan.x + t.size.x * parentPpu) * t.scale.x;
    float h = (parent.height * anchorSpan.y + t.size.y * parentPpu) * t.scale.y;
    float ax = parent.x + parent.width * (t.anchorMin.x + anchorSpan.x * t.pivot.x);
    float ay = parent.y + parent.height * (t.anchorMin.y + anchorSpan.y * t.pivot.y);
    return {ax + t.position.x * parentPpu - t.pivot.x * w, ay + t.position.y * parentPpu - t.pivot.y * h, w, h};
}

void place(GameObject& o, const UiRect& parentRect, float parentPpu, const UiRect& clip, const UiRect* forced);

// Stacks the shown children top to bottom; returns the stack's height (pixels, padding included).
float stack(GameObject& o, const VerticalLayout& v, const UiRect& r, float ppu, const UiRect& clip) {
    float pad = v.padding * ppu, y = r.y + pad;
    bool first = true;
    for (GameObject* child : o.children()) {
        if (!shown(*child)) continue;
        auto* t = child->getComponent<RectTransform>();
        // Anchors and pivot play no part in a row's height. A child without a RectTransform is 0
        // high but still takes spacing.
        float h = t ? t->size.y * ppu * t->scale.y : 0;
        if (!first) y += v.spacing * ppu;
        first = false;
        UiRect slot{r.x + pad, y, std::max(0.0f, r.width - 2 * pad), h};
        place(*child, r, ppu, clip, &slot);
        y += h;
    }
    // Padding 10, spacing 5 and two rows of 40 at one pixel per unit give 10 + 40 + 5 + 40 + 10 =
    // 105.
    return y - r.y + pad;
}

void place(GameObject& o, const UiRect& parentRect, float parentPpu, const UiRect& clip, const UiRect* forced) {
    auto* t = o.getComponent<RectTransform>();
    UiRect r = forced ? *forced : (t ? placeIn(*t, parentRect, parentPpu) : parentRect);
    float ppu = t ? parentPpu * t->scale.x : parentPpu;
    auto* scroll = o.getComponent<ScrollView>();
    UiRect childClip = scroll ? r.intersect(clip) : clip;

    auto* v = o.getComponent<VerticalLayout>();
    if (v) {
        float height = stack(o, *v, r, ppu, childClip);
        // The slots used only the top, left and width of r, so changing its height now moves no
        // row.
        if (v->fitHeight) r.height = height;
    }
    if (t) {
        t->rect = r;
        t->clip = r.intersect(clip);
        t->pixelsPerUnit = ppu;
    }
    if (v) return;  // children already placed by the stack

    GameObject* content = scroll ? scroll->content() : nullptr;
    for (GameObject* child : o.children()) {
        if (!shown(*child)) continue;
        if (child == content) {
            // The content hangs from the view's top, moved up by the offset.
            UiRect moved{r.x, r.y - scroll->offset(), r.width, r.height};
            place(*child, moved, ppu, childClip, nullptr);
            auto* ct = child->getComponent<RectTransform>();
            // Read after place() has written it, as a fitted stack knows its height only then;
            // content without a RectTransform counts as tall as the view.
            float contentHeight = ct ? ct->rect.height : r.height;
            scroll->setExtent(r.height, contentHeight);
            continue;
        }
        place(*child, r, ppu, childClip, nullptr);
    }
}

bool hitNode(const GameObject& o, Vector2 p) {
    if (!shown(o)) return false;
    if (auto* animator = o.getComponent<PanelAnimator>(); animator && animator->visibility() <= 0) return false;
    auto* t = o.getComponent<RectTransform>();
    // Tests the clip, not the rect, so a row's scrolled-out part takes no press.
    bool on = t && t->clip.contains(p);
    for (const auto& c : o.components()) {
        auto* control = dynamic_cast<const UiControl*>(c.get());
        if (control && control->enabled && control->blocksPointer() && (on || control->holdsEveryPointer())) return true;
    }
    // Children are tried even when the point misses this object, as they may reach beyond it or
    // hold every pointer.
    for (const GameObject* child : o.children())
        if (hitNode(*child, p)) return true;
    return false;
}
}  // namespace

void UiLayout::layout(GameObject& canvasRoot, float windowWidth, float windowHeight) {
    auto* canvas = canvasRoot.getComponent<Canvas>();
    float ppu = canvas ? canvas->pixelsPerUnit() : 1.0f;
    UiRect window{0, 0, windowWidth, windowHeight};
    // The canvas object itself always covers the window.
    if (auto* t = canvasRoot.getComponent<RectTransform>()) {
        t->rect = t->clip = window;
        t->pixelsPerUnit = ppu;
    }
    for (GameObject* child : canvasRoot.children())
        if (shown(*child)) place(*child, window, ppu, window, nullptr);
}

bool UiLayout::hit(const GameObject& canvasRoot, Vector2 windowPixel) {
    // Ancestors are checked only here; below the root, hitNode() stops at the first hidden object,
    // so each object's own state is enough.
    if (!canvasRoot.activeInHierarchy() || canvasRoot.destroyed()) return false;
    for (const GameObject* child : canvasRoot.children())
        if (hitNode(*child, windowPixel)) return true;
    return false;
}
