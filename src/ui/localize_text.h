#pragma once
// Texts of the screens' data from the locale table.
#include <string>

#include "engine/core/component.h"

namespace yoink {

// Fills the UiText or WorldText on its object from `text`, whose {id} placeholder names a
// locale entry, once at begin.
class LocalizeText : public Component {
    YOINK_COMPONENT(LocalizeText)
public:
    std::string text;
    bool upperCase = false;
    void fields(FieldList& f) override {
        f("text", text);
        f("upperCase", upperCase);
    }

protected:
    void onBegin() override;
};

}  // namespace yoink
