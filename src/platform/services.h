#pragma once
// The outside services the game calls, installed once by the app (desktop implementations) or
// by a test (recording doubles). Absent services are skipped by their callers.
namespace yoink {
class PrefStore;
namespace app {
class Settings;
}
}  // namespace yoink

namespace yoink::platform {

class EventStore;
class GameAnalytics;
class AttributionClient;
class PublisherSdk;
class Haptics;
class CrashReporter;

struct Services {
    PrefStore* prefs = nullptr;
    EventStore* events = nullptr;
    GameAnalytics* analytics = nullptr;
    AttributionClient* attribution = nullptr;
    PublisherSdk* publisher = nullptr;
    Haptics* haptics = nullptr;
    const app::Settings* settings = nullptr;  // the app's: keys and ids the callers pass on
    CrashReporter* crash = nullptr;
};

Services& services();

}  // namespace yoink::platform
