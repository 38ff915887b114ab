// Event uploads from the page: the desktop uploader's batches and retry rule, sent with fetch
// from the browser's own timers (one request at a time), not from a thread.
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include <fmt/format.h>

#include "browser_services.h"
#include "engine/core/log.h"
#include "platform/events/event_store.h"
#include "platform/events/upload_batch.h"
#include "platform/services.h"

namespace yoink::web {

namespace {
struct Uploads {
    platform::UploadConfig config;
    std::string host;
    // The answer brings back only a status, so these ids are what tells which rows it was for.
    std::vector<long long> inFlight;
    // failures counts the current run of failures and drops to 0 on success; failed and sent are
    // totals for the stats.
    int failures = 0, failed = 0, sent = 0;
    std::mt19937 random{std::random_device{}()};
};
// Null until an upload URL is configured; non-null also means the loop has been started.
Uploads* uploads = nullptr;

void sendNext();

void after(double seconds) {
    emscripten_set_timeout([](void*) { sendNext(); }, seconds * 1000, nullptr);
}

// One turn of the loop. With nothing to send it looks again after config.interval; otherwise it
// posts a batch and sets no timer, because yoink_upload_answered schedules the next turn.
void sendNext() {
    platform::EventStore* store = platform::services().events;
    if (!store) return;
    auto rows = store->query({.unsentOnly = true, .limit = uploads->config.batch});
    if (rows.empty()) return after(uploads->config.interval);
    uploads->inFlight.clear();
    for (const auto& r : rows) uploads->inFlight.push_back(r.id);
    const std::string body = platform::uploadBatch(store->storeId(), rows);
    // UTF8ToString copies the text into JavaScript strings during this call, so body may be freed
    // on return while the request is still running.
    EM_ASM({ Module.yoinkPostEvents(UTF8ToString($0), UTF8ToString($1), $2); }, uploads->config.url.c_str(),
           body.c_str(), static_cast<int>(uploads->config.timeout * 1000));
}
}  // namespace

void startBrowserUploads(const app::Settings& settings) {
    platform::UploadConfig config = platform::UploadConfig::fromSettings(settings);
    // A second call must not get past here: two loops would overwrite each other's inFlight.
    if (config.url.empty() || uploads) return;
    uploads = new Uploads{.config = config, .host = platform::uploadHost(config.url)};
    log::infof("event upload to {} every {} s, {} rows a batch at most", uploads->host, config.interval, config.batch);
    sendNext();
}

std::string browserUploadStats() {
    platform::EventStore* store = platform::services().events;
    const std::size_t unsent = store ? store->query({.unsentOnly = true}).size() : 0;
    return fmt::format(R"({{"sent":{},"failures":{},"unsent":{}}})", uploads ? uploads->sent : 0,
                       uploads ? uploads->failed : 0, unsent);
}

}  // namespace yoink::web

// The fetch's answer: its HTTP status, 0 when there was none (offline, refused, timed out).
extern "C" EMSCRIPTEN_KEEPALIVE void yoink_upload_answered(int status) {
    using namespace yoink;
    auto* u = web::uploads;
    platform::EventStore* store = platform::services().events;
    if (!u || !store) return;
    std::string why = status == 0 ? "no answer" : "HTTP " + std::to_string(status);
    // why ends up empty only if the status is 2xx and markSent succeeds. A 200 whose rows cannot
    // be marked therefore counts as a failure and is retried.
    if (status >= 200 && status <= 299)
        why =
            store->markSent(u->inFlight,
                            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count())
                ? ""
                : "the rows could not be marked sent";
    if (why.empty()) {
        if (u->failures > 0) log::info("event upload to " + u->host + " works again");
        u->failures = 0;
        u->sent += static_cast<int>(u->inFlight.size());
        return web::sendNext();  // more rows may be waiting
    }
    ++u->failures;
    ++u->failed;
    const double ceiling = u->config.retryCeiling(u->failures);
    // A random wait in the upper half of the ceiling, so 60 gives 30 to 60 s; this spreads out
    // pages that failed together.
    const double delay = std::uniform_real_distribution<double>(ceiling / 2, ceiling)(u->random);
    // The first failure and then every tenth: an offline game should not fill its log.
    if (u->failures == 1 || u->failures % 10 == 0)
        log::warnf("event upload to {} failed ({}); {} rows wait, next try in {:.1f} s", u->host, why,
                   u->inFlight.size(), delay);
    // The retry queries the store afresh instead of resending inFlight, so its batch may differ.
    web::after(delay);
}
