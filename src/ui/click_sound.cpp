/*
 * Binds the "PlayClick" operation to the shared playClick helper.
 */
#include "ui/click_sound.h"

#include "ui/click.h"

namespace yoink {

void ClickSound::operations(OperationList& ops) {
    ops("PlayClick", [] { playClick(); });
}

}  // namespace yoink
