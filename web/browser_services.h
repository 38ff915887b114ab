#pragma once
// What the page gives the game besides the desktop's services: the phone's vibration motor, event
// uploads through fetch, and the play state the page's wake lock and crash reports follow.
#include <string>

namespace yoink {
class World;
namespace app {
class Settings;
}
}  // namespace yoink

namespace yoink::web {

// Haptics through navigator.vibrate, a short pattern per kind; the game's own switch decides
// whether it is called at all.
void installBrowserHaptics();

// Sends the event store's unsent rows to events.upload_url (when set) with fetch, in the desktop
// uploader's batches. A row is marked sent only after a 2xx; offline, the rows wait.
void startBrowserUploads(const app::Settings& settings);
// {"sent":rows acknowledged,"failures":N,"unsent":rows waiting}, for the page's checks.
std::string browserUploadStats();

// Before each frame: tells the page when a level is in play (the wake lock) and which (a crash
// report), and the language the game speaks (the page's lang).
void reportPlayState(World& world);

}  // namespace yoink::web
