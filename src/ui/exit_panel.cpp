/*
 * Binds the exit panel's two buttons: one flushes the preference store and then asks the world to
 * quit, the other only deactivates the panel's object.
 */
#include "ui/exit_panel.h"

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "platform/services.h"

namespace yoink {

void ExitPanel::operations(OperationList& ops) {
    ops("SureClick", [this] { SureClick(); });
    ops("CancleClick", [this] { CancleClick(); });
}

void ExitPanel::SureClick() {
    if (PrefStore* p = platform::services().prefs) p->flush();
    world().requestQuit(0);
}

void ExitPanel::CancleClick() { object().setActive(false); }

}  // namespace yoink
