#pragma once
// The attribution client: an instance per API key, connect, named events. The desktop client
// keeps every call in the event store ("attribution" rows); the key is never written there.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace yoink::platform {

class EventStore;

class AttributionInstance {
public:
    virtual ~AttributionInstance() = default;
    virtual void connect() = 0;
    virtual void sendEvent(const std::string& name) = 0;
};

class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    // The same instance for the same key.
    virtual std::shared_ptr<AttributionInstance> instanceFor(const std::string& apiKey) = 0;
};

class DesktopAttribution final : public AttributionClient {
public:
    explicit DesktopAttribution(EventStore& store) : store_(store) {}
    std::shared_ptr<AttributionInstance> instanceFor(const std::string& apiKey) override;

private:
    EventStore& store_;
    std::map<std::string, std::shared_ptr<AttributionInstance>> instances_;
};

// Test double: every instance appends "connect" or the event name to `calls`.
class RecordingAttribution final : public AttributionClient {
public:
    std::vector<std::string> calls;
    std::shared_ptr<AttributionInstance> instanceFor(const std::string& apiKey) override;
};

}  // namespace yoink::platform
