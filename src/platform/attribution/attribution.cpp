/*
 * Hands out attribution instances whose connects and events go to the event store or, for the test
 * double, to its list of calls. An instance holds only a reference to that target, so the target
 * must outlive the shared pointers given out.
 */
#include "platform/attribution/attribution.h"

#include "platform/events/event_store.h"

namespace yoink::platform {

namespace {
class DesktopInstance final : public AttributionInstance {
public:
    explicit DesktopInstance(EventStore& s) : store_(s) {}
    void connect() override { store_.append("attribution", "connect"); }
    void sendEvent(const std::string& name) override { store_.append("attribution", name); }

private:
    EventStore& store_;
};

class RecordingInstance final : public AttributionInstance {
public:
    explicit RecordingInstance(std::vector<std::string>& calls) : calls_(calls) {}
    void connect() override { calls_.push_back("connect"); }
    void sendEvent(const std::string& name) override { calls_.push_back(name); }

private:
    std::vector<std::string>& calls_;
};
}  // namespace

std::shared_ptr<AttributionInstance> DesktopAttribution::instanceFor(const std::string& apiKey) {
    // A key not seen before gets an empty pointer here, which the next line fills.
    auto& slot = instances_[apiKey];
    if (!slot) slot = std::make_shared<DesktopInstance>(store_);
    return slot;
}

std::shared_ptr<AttributionInstance> RecordingAttribution::instanceFor(const std::string&) {
    return std::make_shared<RecordingInstance>(calls);
}

}  // namespace yoink::platform
