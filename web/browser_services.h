#pragma once
// What the page gives the game besides the desktop's services: the phone's vibration motor, a
// sound device opened at the first gesture, event uploads through fetch, and the play state the page's wake lock and
// crash reports follow.
#include <memory>
#include <string>

namespace yoink {
class AudioBackend;
class World;
namespace app {
class Settings;
}
}  // namespace yoink

namespace yoink::web {

// Haptics through navigator.vibrate, a short pattern per kind; the game's own switch decides
// whether it is called at all.
void installBrowserHaptics();

// The sound device, opened at the player's first gesture (web/audio_resume.js): a browser lets
// no sound out before one, and opening it (an AudioContext) is a long task the start need not
// wait for. Until then nothing plays, as on a device the browser holds suspended.
std::unique_ptr<AudioBackend> gestureOpenedAudio();

// Sends the event store's unsent rows to events.upload_url (when set) with fetch, in the desktop
// uploader's batches. A row is marked sent only after a 2xx; offline, the rows wait.
void startBrowserUploads(const app::Settings& settings);
// {"sent":rows acknowledged,"failures":N,"unsent":rows waiting}, for the page's checks.
std::string browserUploadStats();

// Before each frame: tells the page when a level is in play (the wake lock) and which (a crash
// report), and the language the game speaks (the page's lang).
void reportPlayState(World& world);

}  // namespace yoink::web
