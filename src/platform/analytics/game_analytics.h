#pragma once
// The game-analytics client: progression events (start, complete, fail) with a text id, and
// design events. The desktop client keeps every call in the event store ("analytics" rows).
#include <string>
#include <vector>

namespace yoink::platform {

class EventStore;

enum class Progression { Start, Complete, Fail };
const char* progressionName(Progression p);

class GameAnalytics {
public:
    virtual ~GameAnalytics() = default;
    virtual void initialize() = 0;
    virtual void progression(Progression status, const std::string& id) = 0;
    virtual void design(const std::string& id) = 0;
};

class DesktopGameAnalytics final : public GameAnalytics {
public:
    explicit DesktopGameAnalytics(EventStore& store) : store_(store) {}
    void initialize() override;
    void progression(Progression status, const std::string& id) override;
    void design(const std::string& id) override;

private:
    EventStore& store_;
    bool initialized_ = false;
};

// Test double: remembers calls as "initialize", "Start:level_1", "design:UI:Shop".
class RecordingGameAnalytics final : public GameAnalytics {
public:
    std::vector<std::string> calls;
    void initialize() override { calls.push_back("initialize"); }
    void progression(Progression s, const std::string& id) override {
        calls.push_back(std::string(progressionName(s)) + ":" + id);
    }
    void design(const std::string& id) override { calls.push_back("design:" + id); }
};

}  // namespace yoink::platform
