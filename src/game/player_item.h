#pragma once
// A power-up's shared record on each kind's template: id, upgrade level, price rule. The kinds
// themselves (bomb, saw) live with the player.
#include <string>

#include "engine/core/component.h"

namespace yoink {

class PlayerItem : public Component {
    YOINK_COMPONENT(PlayerItem)
public:
    std::string id = "uniqueID";
    int level = 0;  // 0 = not bought, up to 10
    int startPrice = 150;

    void fields(FieldList& f) override;
    // The price of the next level; any level outside 0..9 costs startPrice.
    virtual int getPrice() const;
    // One level up, with its design event, saved under `id`.
    virtual void Upgrade();

protected:
    virtual void Save();
};

}  // namespace yoink
