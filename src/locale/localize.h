#pragma once
// Localize: fills the WorldText on its object from an authored text with one {id}
// placeholder, once at begin. A later change of language does not touch a placed text.
#include <string>

#include "engine/core/component.h"

namespace yoink {

class ComponentRegistry;

class Localize : public Component {
    YOINK_COMPONENT(Localize)
public:
    std::string text;  // the authored text, usually one {id}
    bool upperCase = true;

    void fields(FieldList& f) override {
        f("text", text);
        f("upperCase", upperCase);
    }

protected:
    void onBegin() override;
};

void registerLocaleComponents(ComponentRegistry& registry);

}  // namespace yoink
