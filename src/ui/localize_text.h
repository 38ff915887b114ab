#pragma once
// Texts of the screens' data from the locale table.
#include <string>

#include "engine/core/component.h"

namespace yoink {

// Fills the UiText or WorldText on its object from `text`, whose {id} placeholder names a
// locale entry, once at begin. A later change of language does not touch a placed text.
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

// The older name, upper case unless told otherwise; kept so data naming it still loads.
class Localize final : public LocalizeText {
    YOINK_COMPONENT(Localize)
public:
    Localize() { upperCase = true; }
};

}  // namespace yoink
