/*
 * Activates one randomly picked child of `messages` at start; without children it does nothing.
 */
#include "shell/RandomMessage.h"

#include "platform/engine/GameObject.h"
#include "platform/sys/Random.h"

void RandomMessage::start() {
    if (!messages || messages->children().empty()) return;
    int n = static_cast<int>(messages->children().size());
    int chosen = Random::range(0, n - 1);  // 0 .. n-2; a single child gives 0
    messages->children()[static_cast<size_t>(chosen)]->setActive(true);
}
