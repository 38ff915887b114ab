#pragma once
// Every button press is heard before its action runs.
#include "services/sound_manger.h"

namespace yoink {

inline void playClick() {
    if (SoundManger* s = SoundManger::Instance()) s->PlayClick();
}

}  // namespace yoink
