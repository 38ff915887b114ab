/*
 * Turns the upload settings into a checked config, works out the retry ceiling and builds a
 * batch's JSON body. A bad number keeps its default, while a bad URL is emptied, which
 * startIfConfigured takes as uploads off.
 */
#include "platform/events/upload_batch.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "platform/events/event_export.h"
#include "platform/events/event_store.h"

namespace yoink::platform {

// The path is cut before looking for '@', so one in a query is not mistaken for the end of a
// password: u:p@host:81/x becomes u:p@host:81, then host:81.
std::string uploadHost(const std::string& url) {
    auto start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    auto end = url.find_first_of("/?#", start);
    std::string host = url.substr(0, end);
    if (auto at = host.rfind('@'); at != std::string::npos && at > start) host.erase(start, at + 1 - start);
    return host;
}

namespace {
bool plainHttpUrl(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}
}  // namespace

UploadConfig UploadConfig::fromSettings(const app::Settings& s) {
    UploadConfig c;
    c.url = s.getString("events.upload_url");
    if (!c.url.empty() && !plainHttpUrl(c.url)) {
        log::warn("events.upload_url must be a plain http:// or https:// URL; uploads are off");
        c.url.clear();
    }
    auto number = [&](const char* key, double& value, double min, double max) {
        if (!s.has(key)) return;
        // The fallback of -1 lies below every minimum used here, so it is reported as out of
        // range.
        double v = s.getFloat(key, -1);
        if (v < min || v > max) log::warnf("{} must be between {} and {}; using {}", key, min, max, value);
        else value = v;
    };
    double batch = c.batch;
    number("events.upload_batch", batch, 1, 10000);
    // The cast drops a fraction, 99.9 giving 99. The minimum of 1 matters: a limit of 0 would make
    // the query return every unsent row.
    c.batch = static_cast<int>(batch);
    number("events.upload_interval", c.interval, 0.01, 86400);
    number("events.upload_timeout", c.timeout, 0.1, 600);
    number("events.upload_backoff", c.backoff, 0.01, 3600);
    number("events.upload_backoff_max", c.backoffMax, 0.01, 86400);
    // A backoff of 600 with the default maximum of 300 raises the maximum to 600.
    c.backoffMax = std::max(c.backoffMax, c.backoff);
    return c;
}

// With the defaults, failures 1, 4 and 9 give 1, 8 and 256 s; the tenth would give 512 and is held
// at 300.
double UploadConfig::retryCeiling(int failures) const {
    // The exponent is capped so that a long outage cannot overflow it.
    return std::min(backoffMax, backoff * std::pow(2.0, std::clamp(failures - 1, 0, 30)));
}

std::string uploadBatch(std::string_view storeId, const std::vector<EventRow>& rows) {
    // The id comes from the file, which anyone may have edited: bad bytes are replaced, not thrown.
    std::string body = R"({"format":"yoink-events/1","store":)" +
                       nlohmann::json(storeId).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                       R"(,"events":[)";
    for (std::size_t i = 0; i < rows.size(); ++i) body += (i ? "," : "") + rowJson(rows[i]);
    return body + "]}";
}

}  // namespace yoink::platform
