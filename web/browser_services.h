#pragma once
// What the page gives the game besides the desktop's services: the phone's vibration motor, a
// sound device opened at the first gesture, event uploads through fetch, the play state the page's wake lock and
// crash reports follow, and the start's warm-ups.
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// Steps for the start, before the stores open: SQLite's statements run once on a scratch database
// in memory, a few per step, so the browser has compiled them before the saves are opened.
std::vector<std::function<bool()>> sqliteWarmUpSteps();

// For the window's wait for its shaders (WindowOptions::warmUp): lays out the start screen's
// texts a few per call, so that their glyphs are made before the first frame draws them.
std::function<bool(World&)> textWarmUp();

// Before each frame: tells the page when a level is in play (the wake lock) and which (a crash
// report), and the language the game speaks (the page's lang).
void reportPlayState(World& world);

}  // namespace yoink::web
