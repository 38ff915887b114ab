// The uploader against a collector on 127.0.0.1 that this test runs: batches, marks, failures
// of every kind, recovery, and a kill in the middle of a request.
#include "platform/events/event_uploader.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <thread>

#include "engine/app/settings.h"
#include "engine/core/log.h"
#include "no_threads.h"
#include "platform/events/event_store.h"
#include "temp_dir.h"

namespace yoink::platform {
namespace {

using Clock = std::chrono::steady_clock;

// What the collector does with a request: answer with a status, close the connection without a
// word, or say nothing until the client gives up.
enum class Reply { Ok, ServerError, Close, Stall };

// A minimal HTTP/1.1 collector: one request per connection, bodies kept in arrival order.
class Collector {
public:
    // Listens now (port 0: any free one), answers once start() runs its thread.
    explicit Collector(int port = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(fd_, 16), 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~Collector() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    void start(std::function<Reply(int request)> script) {
        script_ = std::move(script);
        thread_ = std::thread([this] { serve(); });
    }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

    struct Request {
        nlohmann::json body;
        Reply reply;
        Clock::time_point at;
    };
    std::vector<Request> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Every event id received, in order, duplicates included.
    std::vector<long long> ids() {
        std::vector<long long> out;
        for (auto& r : requests())
            for (auto& e : r.body["events"]) out.push_back(e["id"]);
        return out;
    }

private:
    void serve() {
        int n = 0;
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::string in;
            char buf[4096];
            size_t header = std::string::npos, length = 0;
            while (true) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 2000) <= 0) break;
                ssize_t r = ::read(c, buf, sizeof buf);
                if (r <= 0) break;
                in.append(buf, static_cast<size_t>(r));
                if (header == std::string::npos && (header = in.find("\r\n\r\n")) != std::string::npos) {
                    auto cl = in.find("Content-Length: ");
                    length = cl == std::string::npos ? 0 : std::stoul(in.substr(cl + 16));
                }
                if (header != std::string::npos && in.size() >= header + 4 + length) break;
            }
            Reply reply = script_(n++);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(
                    {nlohmann::json::parse(in.substr(header + 4), nullptr, false), reply, Clock::now()});
            }
            if (reply == Reply::Stall) {
                // Hold the connection until the client hangs up (its timeout) or we stop.
                while (!stop_) {
                    pollfd q{c, POLLIN, 0};
                    if (::poll(&q, 1, 20) > 0 && ::read(c, buf, sizeof buf) <= 0) break;
                }
            } else if (reply != Reply::Close) {
                std::string answer =
                    reply == Reply::Ok ? "HTTP/1.1 204 No Content\r\n" : "HTTP/1.1 500 Internal Server Error\r\n";
                answer += "Content-Length: 0\r\nConnection: close\r\n\r\n";
                ::write(c, answer.data(), answer.size());
            }
            ::close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::function<Reply(int)> script_;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Request> requests_;
};

std::filesystem::path freshStore(const std::string& name, int rows) {
    static const test::TempDir root("upload");
    auto dir = root / name;
    std::filesystem::remove_all(dir);
    auto file = dir / "events.db";
    auto store = EventStore::open(file);
    for (int i = 1; i <= rows; ++i) store->append("analytics", "design", {{"id", "row " + std::to_string(i)}});
    return file;
}

size_t unsent(const std::filesystem::path& file) {
    return EventStore::openExisting(file, EventStore::Access::ReadOnly)->query({.unsentOnly = true}).size();
}

// Polls `done` for up to `seconds`.
bool eventually(const std::function<bool()>& done, double seconds = 10) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

UploadConfig quick(const std::string& url, int batch) {
    return {.url = url, .batch = batch, .interval = 0.02, .timeout = 0.5, .backoff = 0.05, .backoffMax = 0.4};
}

std::vector<long long> range(long long from, long long to) {
    std::vector<long long> v;
    for (long long i = from; i <= to; ++i) v.push_back(i);
    return v;
}

TEST(EventUploaderTest, SendsUnsentRowsInCappedBatchesInOrderAndMarksThemAfterThe2xx) {
    auto file = freshStore("batches", 5);
    Collector collector;
    collector.start([](int) { return Reply::Ok; });
    {
        // No request may time out here (a slow machine would make a resend and a failure).
        auto config = quick(collector.url(), 2);
        config.timeout = 10;
        EventUploader uploader(file, config);
        ASSERT_TRUE(eventually([&] { return unsent(file) == 0; }));
        // A row that arrives later goes out in a batch of its own.
        EventStore::open(file)->append("crash", "crash", R"({"signal":"SIGSEGV"})");
        ASSERT_TRUE(eventually([&] { return unsent(file) == 0; }));
        EXPECT_EQ(uploader.stats().rows, 6);
        EXPECT_EQ(uploader.stats().failures, 0);
    }
    auto requests = collector.requests();
    ASSERT_EQ(requests.size(), 4u);
    std::vector<size_t> sizes;
    for (auto& r : requests) sizes.push_back(r.body["events"].size());
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 2, 1, 1}));
    EXPECT_EQ(collector.ids(), range(1, 6));
    auto& body = requests[0].body;
    EXPECT_EQ(body["format"], "yoink-events/1");
    EXPECT_EQ(body["store"], EventStore::open(file)->storeId());
    EXPECT_EQ(body["events"][1]["fields"]["id"], "row 2");
    EXPECT_EQ(requests[3].body["events"][0]["service"], "crash");
    for (auto& r : EventStore::open(file)->rows()) EXPECT_GT(r.sent, 1.6e9) << r.id;
}

// A store edited by hand: an id that is not UTF-8 and a row nested 100,000 deep still go out
// as JSON (bad bytes replaced, the row's fields as their text), and the worker lives on.
TEST(EventUploaderTest, AHostileStoreIdAndRowStillGoOutAsJson) {
    auto file = freshStore("hostile", 1);
    {
        auto store = EventStore::open(file);
        store->append("analytics", "deep", "{\"a\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE meta SET value = CAST(x'66ff6f' AS TEXT) WHERE key = 'store_id'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Collector collector;
    collector.start([](int) { return Reply::Ok; });
    {
        auto config = quick(collector.url(), 10);
        config.timeout = 10;
        EventUploader uploader(file, config);
        ASSERT_TRUE(eventually([&] { return unsent(file) == 0; }));
    }
    auto requests = collector.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body["store"], "f\xef\xbf\xbdo");
    ASSERT_EQ(requests[0].body["events"].size(), 2u);
    EXPECT_TRUE(requests[0].body["events"][1]["fields"].is_string());
}

// No thread can be made: the uploader says so and stays off; the rows wait in the store.
TEST(EventUploaderTest, WithNoThreadUploadsAreOffAndTheGameGoesOn) {
    auto file = freshStore("no-thread", 2);
    log::Capture logs;
    {
        test::NoThreads noThreads;
        EXPECT_NO_THROW(EventUploader uploader(file, quick("http://127.0.0.1:9/collect", 10)));
    }
    EXPECT_EQ(logs.count("uploads are off for this run"), 1);
    EXPECT_EQ(unsent(file), 2u);
}

TEST(EventUploaderTest, KeepsEveryRowThroughRefusedStalledAndFailingCollectorsThenDeliversOnRecovery) {
    auto file = freshStore("failures", 3);
    int port = Collector().port();  // free now, nobody listening: connections are refused
    log::Capture logs;
    log::setStderr(false);
    EventUploader uploader(file, quick("http://127.0.0.1:" + std::to_string(port) + "/collect", 10));
    ASSERT_TRUE(eventually([&] { return uploader.stats().failures >= 2; }));
    EXPECT_EQ(unsent(file), 3u);

    // Then a collector that stalls past the timeout, answers 500, hangs up, and then recovers.
    const Reply script[] = {Reply::Stall, Reply::ServerError, Reply::Close, Reply::ServerError};
    Collector collector(port);
    collector.start([&](int n) { return n < 4 ? script[n] : Reply::Ok; });
    ASSERT_TRUE(eventually([&] { return unsent(file) == 0; }));
    uploader.drainLog();

    auto requests = collector.requests();
    ASSERT_EQ(requests.size(), 5u);
    for (size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(collector.requests()[i].body["events"].size(), 3u) << i;
    EXPECT_EQ(uploader.stats().batches, 1);
    // Backing off: each retry waits at least half of a delay that doubles (0.05 s, 0.1, 0.2, 0.4
    // at most), counted from the end of the failed attempt.
    for (size_t i = 2; i < requests.size(); ++i) {
        double gap = std::chrono::duration<double>(requests[i].at - requests[i - 1].at).count();
        EXPECT_GE(gap, 0.05 * 0.5 * (1 << std::min<size_t>(i, 3))) << i;
    }
    EXPECT_EQ(logs.count("event upload to http://127.0.0.1:" + std::to_string(port) + " failed"), 1);
    EXPECT_EQ(logs.count("works again"), 1);
}

TEST(EventUploaderTest, AKillDuringARequestLosesNothingAndResendsOnlyThatBatch) {
    auto file = freshStore("kill", 4);
    Collector collector;  // listening before the fork, so the child knows where to send
    pid_t child = ::fork();
    if (child == 0) {
        EventUploader uploader(file, quick(collector.url(), 2));
        ::pause();
        ::_exit(0);
    }
    // The first batch is acknowledged; the second is held until the child is killed mid-request.
    collector.start([](int n) { return n == 1 ? Reply::Stall : Reply::Ok; });
    ASSERT_TRUE(eventually([&] { return collector.requests().size() == 2; }));
    ASSERT_TRUE(eventually([&] { return unsent(file) == 2; }));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(unsent(file), 2u);

    EventUploader next(file, quick(collector.url(), 2));
    ASSERT_TRUE(eventually([&] { return unsent(file) == 0; }));
    EXPECT_EQ(collector.ids(), (std::vector<long long>{1, 2, 3, 4, 3, 4}));
}

TEST(EventUploaderTest, SettingsTurnItOnAndBadValuesAreWarnings) {
    log::Capture logs;
    log::setStderr(false);
    app::Settings s;
    EXPECT_EQ(EventUploader::startIfConfigured("/nonexistent/events.db", s), nullptr);  // off by default
    s.set("events.upload_url", "file:///etc/passwd");
    EXPECT_TRUE(UploadConfig::fromSettings(s).url.empty());
    s.set("events.upload_url", "https://user:secret@collector.example/in?token=abc");
    s.set("events.upload_batch", "0");
    s.set("events.upload_timeout", "2.5");
    auto c = UploadConfig::fromSettings(s);
    EXPECT_EQ(c.url, "https://user:secret@collector.example/in?token=abc");
    EXPECT_EQ(c.batch, 100);
    EXPECT_DOUBLE_EQ(c.timeout, 2.5);
    EXPECT_EQ(logs.count("must be a plain http:// or https:// URL"), 1);
    EXPECT_EQ(logs.count("events.upload_batch must be between 1 and 10000"), 1);
    auto u = EventUploader::startIfConfigured("/nonexistent/events.db", s);
    ASSERT_NE(u, nullptr);
    u.reset();
    for (auto& l : logs.lines()) EXPECT_THAT(l.text, ::testing::Not(::testing::HasSubstr("secret"))) << l.text;
    EXPECT_EQ(logs.count("event upload to https://collector.example every"), 1);
}

// The wait before a retry: upload_backoff after the first failure (docs/settings.md), doubled
// at each further one, never past upload_backoff_max, and no overflow in a long outage.
TEST(EventUploaderTest, TheRetryWaitStartsAtTheBackoffAndDoublesUpToItsCap) {
    const UploadConfig c{.backoff = 1, .backoffMax = 300};
    const struct {
        int failures;
        double ceiling;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {9, 256}, {10, 300}, {1'000'000, 300}};
    for (const auto& k : cases) EXPECT_DOUBLE_EQ(c.retryCeiling(k.failures), k.ceiling) << k.failures << " failures";
}

}  // namespace
}  // namespace yoink::platform
