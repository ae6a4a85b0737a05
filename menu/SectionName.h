// Carried by the root of every parameter row, the preset-name row and the button rows: the key of
// the section whose parameter the row shows. The menu's change handlers read it to find the
// parameter in the settings document again. Main thread only.
#pragma once
#include <string>

#include "platform/engine/Component.h"

class SectionName : public Component {
public:
    std::string sectionName;  // a key of "sections", or "Presets" for the presets block

    std::unique_ptr<Component> clone() const override { return std::make_unique<SectionName>(*this); }
};
