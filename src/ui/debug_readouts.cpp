/*
 * Fills developer texts from live state. The overlay and the frame counter each keep the time of
 * their next refresh and return early until it has passed; the build date and the menu entry do
 * their work once, at begin.
 */
#include "ui/debug_readouts.h"

#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/app/settings.h"
#include "engine/core/world.h"
#include "engine/render/text.h"
#include "game/game_manager.h"
#include "level/level.h"
#include "platform/services.h"
#include "player/gravity_gun_pointer.h"
#include "player/player.h"

namespace yoink {

void DebugInfo::fields(FieldList& f) {
    f("debugText", debugText);
    f("refreshTime", refreshTime);
    f("nextUpdateTime", nextUpdateTime);
}

// The first text appears one refreshTime after begin, not at once.
void DebugInfo::onBegin() { nextUpdateTime = world().time().time() + refreshTime; }

void DebugInfo::onFrame() {
    const float now = world().time().time();
    if (now <= nextUpdateTime) return;
    if (debugText) debugText->text = describe(world());
    nextUpdateTime = now + refreshTime;
}

// Builds the text from what exists: without a game manager just the bare label, and without a
// level or player their lines are left out.
std::string DebugInfo::describe(World&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return "STATE:";
    std::string s = std::string("STATE:") + stateName(gm->currentState());
    if (Level* level = gm->level.get())
        s += fmt::format("\nLEVEL NAME:{}\nENEMIES: {}/{}", level->object().name(), level->killedEnemies,
                         level->totalEnemies);
    if (Player* player = gm->player.get()) {
        GravityGunPointer* gun = player->gravityGun.get();
        // The gun and its target may each be missing; the target line then stays, with an empty
        // name.
        SceneObject* held = gun ? gun->target.get() : nullptr;
        s += "\nPLAYER TARGET:" + (held ? held->name() : std::string());
        s += std::string("\nPLAYER DEAD:") + (player->isDead ? "True" : "False");
    }
    s += fmt::format("\n FPS:{:.1f}\n RENDERSCALE:{}", gm->frameRate().fps(), gm->renderScale());
    return s;
}

void FpsCounter::fields(FieldList& f) {
    f("_fpsText", _fpsText);
    f("_hudRefreshRate", _hudRefreshRate);
    f("_timer", _timer);
}

void FpsCounter::onFrame() {
    const Time& t = world().time();
    // Runs on real time, so the counter keeps refreshing while game time is stopped.
    if (t.realtimeSinceStartup() <= _timer) return;
    const float smooth = t.smoothDeltaTime();
    // A smoothed frame of 0.016 seconds shows 62, as the fraction is cut. The check avoids
    // dividing by zero.
    if (_fpsText) _fpsText->text = "FPS: " + std::to_string(smooth > 0 ? static_cast<int>(1.0f / smooth) : 0);
    _timer = t.realtimeSinceStartup() + _hudRefreshRate;
}

void BuildDate::fields(FieldList& f) { f("format", format); }

// Build 1 with revision 1800 gives 2000-01-02 01:00 UTC: one day plus 3600 seconds.
std::time_t BuildDate::Date() {
    const app::Version v = app::version();
    constexpr std::time_t k2000 = 946684800;  // 2000-01-01 00:00 UTC
    return k2000 + static_cast<std::time_t>(v.build) * 86400 + static_cast<std::time_t>(v.revision) * 2;
}

std::string BuildDate::ToString(const std::string& format) {
    const std::time_t date = Date();
    std::tm tm{};
    // Converted as UTC, so the text does not depend on the device's time zone.
    gmtime_r(&date, &tm);
    std::string pattern = format;
    if (format == "g") pattern = "%m/%d/%Y %H:%M";
    else if (format == "G") pattern = "%m/%d/%Y %H:%M:%S";
    else if (format == "d") pattern = "%m/%d/%Y";
    char out[128];
    // strftime returns 0 when the result does not fit in the buffer, which gives an empty string.
    const std::size_t n = std::strftime(out, sizeof out, pattern.c_str(), &tm);
    return std::string(out, n);
}

void BuildDate::onBegin() {
    if (auto* text = getComponent<WorldText>()) text->text = ToString(format);
}

void DeveloperEntry::fields(FieldList& f) { f("entry", entry); }

void DeveloperEntry::onBegin() {
    const app::Settings* settings = platform::services().settings;
    // Needs the template, the settings and the switch together; if one is missing, nothing is
    // added.
    if (entry && settings && settings->getBool("dev.menu_entry")) world().instantiate(*entry, &object());
}

void SecretDebugButton::fields(FieldList& f) { SimpleButton::fields(f); }

}  // namespace yoink
