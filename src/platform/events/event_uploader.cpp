/*
 * A worker thread sends the store's unsent rows to the collector: it queries a batch, posts it as
 * JSON, marks those ids sent after a 2xx and goes straight on to the next batch until none are
 * left. An empty result is looked at again after the interval, a failed batch after a growing
 * random delay. The worker queues its log lines in Shared and pump writes them out on the main
 * thread. Destruction stops the worker, joins it and then writes the lines still queued.
 */
#include "platform/events/event_uploader.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/events/event_export.h"
#include "platform/events/event_store.h"
#include "platform/events/upload_batch.h"

namespace yoink::platform {

namespace {
double now() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }
}  // namespace

// The uploader owns this. The worker holds a raw pointer, valid because the destructor joins it
// first, and LogPump a weak one, so a world that outlives the uploader finds nothing to pump.
struct EventUploader::Shared {
    std::filesystem::path file;
    UploadConfig config;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::atomic<bool> abort{false};  // read by curl's progress callback
    std::vector<std::pair<log::Level, std::string>> lines;
    Stats stats;
    std::thread worker;

    // Takes the mutex, which is not recursive: never call it with the lock held.
    void say(log::Level level, std::string text) {
        std::lock_guard lock(mutex);
        lines.emplace_back(level, std::move(text));
    }
    // Waits `seconds` or until stopped; false when stopped.
    bool pause(double seconds) {
        std::unique_lock lock(mutex);
        // The predicate keeps a spurious wakeup from ending the pause early, and a stop set before
        // the wait returns at once.
        return !wake.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stop; });
    }
    void run();
    // "" on a 2xx, else why not.
    std::string post(CURL* curl, const std::string& body);
};

namespace {
// Claiming every byte as written keeps curl going; a smaller count would fail the transfer.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }
// A nonzero result makes curl give up the transfer, so closing the game need not sit out the
// request's timeout.
int progress(void* shared, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<EventUploader::Shared*>(shared)->abort.load() ? 1 : 0;
}

void pump(EventUploader::Shared& s) {
    std::vector<std::pair<log::Level, std::string>> lines;
    {
        std::lock_guard lock(s.mutex);
        // Only the swap happens under the lock, so the worker never waits while lines are being
        // written to the log.
        lines.swap(s.lines);
    }
    for (auto& [level, text] : lines) log::write(level, text);
}

class LogPump final : public Subsystem {
public:
    explicit LogPump(std::weak_ptr<EventUploader::Shared> shared) : shared_(std::move(shared)) {}
    void run(Phase phase, World&) override {
        if (phase != Phase::Render) return;
        if (auto s = shared_.lock()) pump(*s);
    }

private:
    std::weak_ptr<EventUploader::Shared> shared_;
};
}  // namespace

std::string EventUploader::Shared::post(CURL* curl, const std::string& body) {
    // Clears the last request's options, among them the pointer to its freed header list, but
    // keeps open connections for reuse. Each option must therefore be set again below.
    curl_easy_reset(curl);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, config.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl does not copy the body, so it must outlive the perform call; the size is given so that
    // curl does not look for a terminating zero.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "yoink-events/1");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // a worker thread: no SIGALRM for timeouts
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(config.timeout * 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(config.timeout * 1000));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    if (rc != CURLE_OK) return curl_easy_strerror(rc);
    // Redirects are not followed, so a 302 counts as a failure too and the rows stay unsent.
    if (status < 200 || status > 299) return "HTTP " + std::to_string(status);
    return "";
}

void EventUploader::Shared::run() {
    std::mt19937 random(std::random_device{}());
    CURL* curl = curl_easy_init();
    std::unique_ptr<EventStore> store;
    std::string storeId;
    int failures = 0;
    const std::string host = uploadHost(config.url);
    // Reads `failures` by reference, so count the new failure before calling it. With the default
    // settings a third failure has a ceiling of 4 s and waits 2 to 4 s.
    auto retryDelay = [&] {
        const double d = config.retryCeiling(failures);
        return std::uniform_real_distribution<double>(d / 2, d)(random);
    };
    while (!stop) {
        if (!store) {
            std::string error;
            store = EventStore::openExisting(file, EventStore::Access::ReadWrite, &error);
            if (!store) {
                say(log::Level::Error, "event upload: " + error);
                if (!pause(config.interval)) break;
                continue;
            }
            storeId = store->storeId();
        }
        // Oldest rows first. A query that fails also comes back empty, and is tried again after
        // the interval like an empty store.
        auto rows = store->query({.unsentOnly = true, .limit = config.batch});
        if (rows.empty()) {
            if (!pause(config.interval)) break;
            continue;
        }
        std::vector<long long> ids;
        for (auto& r : rows) ids.push_back(r.id);
        const std::string body = uploadBatch(storeId, rows);
        {
            std::lock_guard lock(mutex);
            stats.working = true;
        }
        std::string why = post(curl, body);
        // Stopping here skips the marking even if the collector took the batch; those rows are
        // sent again in a later run.
        if (stop) break;
        // Marking comes after the 2xx, so a failure here repeats rows instead of losing them. It
        // counts as a failed attempt and backs off like one.
        if (why.empty() && !store->markSent(ids, now())) why = "the rows could not be marked sent";
        {
            std::lock_guard lock(mutex);
            stats.working = false;
            if (why.empty()) {
                stats.batches += 1;
                stats.rows += static_cast<int>(ids.size());
            } else {
                stats.failures += 1;
            }
        }
        if (why.empty()) {
            if (failures > 0) say(log::Level::Info, "event upload to " + host + " works again");
            failures = 0;
            continue;  // more rows may be waiting
        }
        ++failures;
        double delay = retryDelay();
        // The first failure and then every tenth: an offline game should not fill its log.
        if (failures == 1 || failures % 10 == 0)
            say(log::Level::Warning, fmt::format("event upload to {} failed ({}); {} rows wait, next try in {:.1f} s",
                                                 host, why, ids.size(), delay));
        if (!pause(delay)) break;
    }
    curl_easy_cleanup(curl);
}

EventUploader::EventUploader(std::filesystem::path file, UploadConfig config) : shared_(std::make_shared<Shared>()) {
    // Once, here on the main thread, before any worker.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)curlReady;
    // Both are set before the thread starts, because run() reads them without the lock.
    shared_->file = std::move(file);
    shared_->config = std::move(config);
    try {
        shared_->worker = std::thread([s = shared_.get()] { s->run(); });
    } catch (const std::system_error& e) {
        // Out of threads (a limit on processes or memory): the game plays on; the rows wait
        // in the store for a run that can send them.
        log::warnf("event upload: no thread for it ({}); uploads are off for this run", e.what());
    }
}

EventUploader::~EventUploader() {
    {
        // Setting the flag under the lock means the worker cannot miss the wakeup between checking
        // it and going to sleep.
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->abort = true;
    shared_->wake.notify_all();
    if (shared_->worker.joinable()) shared_->worker.join();
    // After the join nothing can queue more lines, so this catches the last ones.
    drainLog();
}

std::unique_ptr<EventUploader> EventUploader::startIfConfigured(const std::filesystem::path& file,
                                                                const app::Settings& settings) {
    UploadConfig config = UploadConfig::fromSettings(settings);
    if (config.url.empty()) return nullptr;
    log::infof("event upload to {} every {} s, {} rows a batch at most", uploadHost(config.url), config.interval,
               config.batch);
    return std::make_unique<EventUploader>(file, std::move(config));
}

void EventUploader::attach(World& world) { world.addSubsystem<LogPump>(shared_); }

void EventUploader::drainLog() { pump(*shared_); }

EventUploader::Stats EventUploader::stats() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->stats;
}

}  // namespace yoink::platform
