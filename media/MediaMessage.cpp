/*
 * Builds a hidden text panel once, then fills and shows it for a limited time. build() stores the
 * panel and label pointers that display() and text() use unchecked, so it has to run first. The
 * static show() looks the component up by object name on each call and passes the text to
 * display(), or just logs it when the lookup finds nothing.
 */
#include "media/MediaMessage.h"

#include "platform/engine/Host.h"
#include "platform/sys/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"

MediaMessage& MediaMessage::build(Scene& scene) {
    GameObject& root = scene.createObject(objectName);
    root.addComponent<RectTransform>().stretch();
    root.addComponent<Canvas>().sortOrder = 20;  // above the menu
    auto& message = root.addComponent<MediaMessage>();
    GameObject& panel = scene.createObject("MessagePanel", &root);
    auto& rect = panel.addComponent<RectTransform>();
    rect.anchorMin = {0.05f, 1};
    rect.anchorMax = {0.95f, 1};
    rect.pivot = {0, 1};
    rect.position = {0, -40};
    rect.size = {0, 64};
    panel.addComponent<Panel>();
    GameObject& text = scene.createObject("MessageText", &panel);
    auto& textRect = text.addComponent<RectTransform>();
    textRect.stretch();
    textRect.position = {12, 0};
    textRect.size = {-24, 0};
    auto& label = text.addComponent<Label>();
    label.align = Label::Align::Center;
    label.wrap = true;
    label.fontSize = 16;
    panel.setActive(false);
    message.panel = &panel;
    message.label = &label;
    return message;
}

void MediaMessage::show(const std::string& text, float seconds) {
    GameObject* object = Host::exists() ? Host::current().find(objectName) : nullptr;
    auto* message = object ? object->getComponent<MediaMessage>() : nullptr;
    if (message) message->display(text, seconds);
    else Log::write(text);
}

void MediaMessage::display(const std::string& text, float seconds) {
    Log::write(text);
    label->text = text;
    panel->setActive(true);
    // Drops the hide still pending from an earlier message. Otherwise a message shown 2 seconds
    // into a 3-second one would vanish after 1 second.
    cancelInvoke("hide");
    invoke("hide", seconds, [this] { panel->setActive(false); });
}

const std::string& MediaMessage::text() const { return label->text; }
