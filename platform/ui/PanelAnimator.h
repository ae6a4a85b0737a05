// Shows and hides a panel with a short fade (the menu button, the rating panel, tutorial pages,
// the loading panel). show() makes the object active at once and fades it in; hide() fades it out
// and then makes it inactive. Drawing and hit tests read visibility(). Time is the host's frame
// time (update()), so a hidden object, which gets no update, stays put. Main thread only.
#pragma once
#include "platform/engine/Component.h"

class PanelAnimator : public Component {
public:
    enum class State { Hidden, Showing, Shown, Hiding };

    float duration = 0.2f;  // seconds of one fade

    void show();
    void hide();
    // Shown or on its way in, and its object active (someone may have deactivated it directly).
    bool isShown() const;
    State state() const;
    float visibility() const;  // 0 (invisible) .. 1 (fully shown)

    void update() override;
    std::unique_ptr<Component> clone() const override { return std::make_unique<PanelAnimator>(*this); }

private:
    State current = State::Shown;  // a panel is as the scene made it until told otherwise
    float progress = 1;            // visibility, advanced by update()
};
