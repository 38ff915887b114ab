#pragma once
// What the uploaders share, desktop (a worker thread with curl) and browser (fetch): the
// events.upload_* settings and the body of one batch. See docs/event_store.md for the format.
#include <string>
#include <string_view>
#include <vector>

namespace yoink::app {
class Settings;
}

namespace yoink::platform {

struct EventRow;

struct UploadConfig {
    std::string url;          // http:// or https://; empty: no uploads
    int batch = 100;          // rows per request at most
    double interval = 5;      // seconds between looks for new rows
    double timeout = 10;      // seconds a request may take, connection included
    double backoff = 1;       // first retry delay after a failure; doubles each time ...
    double backoffMax = 300;  // ... up to this; each delay is drawn from [d/2, d]

    // events.upload_* settings; a bad value is a warning and keeps the default. A URL that is
    // not plain http(s) is a warning and turns uploads off.
    static UploadConfig fromSettings(const app::Settings& settings);
    // The longest wait before the next try after `failures` failures in a row (from 1): backoff,
    // then twice that, ... up to backoffMax. The wait itself is drawn from [d/2, d].
    double retryCeiling(int failures) const;
};

// The scheme and host of `url` only, for log lines: a URL may carry a token or a password.
std::string uploadHost(const std::string& url);

// One batch as the collector receives it: {"format":"yoink-events/1","store":ID,"events":[rows]}.
std::string uploadBatch(std::string_view storeId, const std::vector<EventRow>& rows);

}  // namespace yoink::platform
