#pragma once
// Small developer readouts: the overlay of the game's state (shown in the main scene when the
// manager's ShowDebugInfo is on), a frame-rate counter, the build date, and the hidden button
// the main scene routes touches to.
#include <ctime>
#include <string>

#include "engine/core/component.h"
#include "ui/simple_button.h"

namespace yoink {

class ScreenText;

class DebugInfo : public Component {
    YOINK_COMPONENT(DebugInfo)
public:
    Ref<ScreenText> debugText;
    float refreshTime = 0.5f;  // game seconds between refreshes
    float nextUpdateTime = -1;

    void fields(FieldList& f) override;
    // The overlay's text for the game as it is now.
    static std::string describe(World& world);

protected:
    void onBegin() override;
    void onFrame() override;
};

class FpsCounter : public Component {
    YOINK_COMPONENT(FpsCounter)
public:
    void fields(FieldList& f) override;
    void bind(Ref<ScreenText> text) { _fpsText = std::move(text); }

protected:
    void onFrame() override;

private:
    Ref<ScreenText> _fpsText;
    float _hudRefreshRate = 1;  // real seconds between refreshes
    float _timer = 0;
};

class BuildDate : public Component {
    YOINK_COMPONENT(BuildDate)
public:
    // "g": month/day/year and hours:minutes; "d": the date; "G": with seconds; anything else
    // is a strftime pattern.
    std::string format = "g";

    void fields(FieldList& f) override;
    static std::string ToString(const std::string& format);
    // 2000-01-01 00:00 UTC plus the version's build days and twice its revision in seconds.
    static std::time_t Date();

protected:
    void onBegin() override;
};

// Puts the developer menu's entry (a template) under its object when the settings ask for it
// (dev.menu_entry); a player's start menu has none.
class DeveloperEntry : public Component {
    YOINK_COMPONENT(DeveloperEntry)
public:
    Ref<SceneObject> entry;
    void fields(FieldList& f) override;

protected:
    void onBegin() override;
};

class SecretDebugButton : public SimpleButton {
    YOINK_COMPONENT(SecretDebugButton)
public:
    void fields(FieldList& f) override;
    void OnTouch() override {}
    void resetClickCount() { debugClickCount = 0; }
    int clickCount() const { return debugClickCount; }

private:
    int debugClickCount = 0;
};

}  // namespace yoink
