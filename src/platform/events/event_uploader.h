#pragma once
// Sends the event store's unsent rows to a collector over HTTP(S), in batches, from a worker
// thread of its own: the frame never waits for the network. A row is marked sent only once the
// collector answered its batch with a 2xx, so rows are delivered at least once (see
// docs/event_store.md for the format and the guarantee). Off unless events.upload_url is set.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/events/upload_batch.h"

namespace yoink {
class World;
}

namespace yoink::platform {

class EventUploader {
public:
    // Starts the worker on the store at `file`, which the game has already opened (and so
    // created and migrated).
    EventUploader(std::filesystem::path file, UploadConfig config);
    // Stops the worker at once; a request in flight is abandoned and its rows stay unsent.
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    // Null when events.upload_url is not set (or not usable).
    static std::unique_ptr<EventUploader> startIfConfigured(const std::filesystem::path& file,
                                                            const app::Settings& settings);

    // The worker's log lines reach the log on the main thread: once a frame through a subsystem
    // of `world`, and from drainLog.
    void attach(World& world);
    void drainLog();

    struct Stats {
        int batches = 0;  // acknowledged and marked
        int rows = 0;
        int failures = 0;  // attempts that failed (connection, timeout, non-2xx)
        bool working = false;
    };
    Stats stats() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace yoink::platform
