// The first web page: the engine's world with Bullet physics and the SQLite preference store,
// stepped by the browser's animation frames. Saves live on an IndexedDB-backed folder, synced
// after every write so closing the tab loses nothing.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/pref_store.h"

namespace {

struct Page {
    yoink::World world;
    std::unique_ptr<yoink::PrefStore> prefs;
    yoink::SceneObject* crate = nullptr;
    int frames = 0;
    int visits = 0;
    double startMs = 0;
};
Page* page = nullptr;

double nowMs() { return emscripten_get_now(); }

void persist() {
    // IndexedDB is written asynchronously; a failure shows on the console.
    EM_ASM(FS.syncfs(
        false, function(err) {
            if (err) console.error('yoink: saving failed: ' + err);
        }););
}

void frame() {
    page->world.frame(1.0f / 60.0f);
    if (++page->frames == 180) {
        const double seconds = (nowMs() - page->startMs) / 1000.0;
        std::printf("{\"page\":\"core\",\"frames\":%d,\"fps\":%.1f,\"crate_y\":%.3f,\"visits\":%d,\"saved\":%s}\n",
                    page->frames, page->frames / seconds, page->crate->transform().position().y, page->visits,
                    page->prefs->persistent() ? "true" : "false");
        std::fflush(stdout);
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void yoink_start() {
    page = new Page;
    page->prefs = yoink::PrefStore::open("/data/prefs.db");
    page->visits = page->prefs->getInt("web.visits") + 1;
    page->prefs->setInt("web.visits", page->visits);
    persist();

    yoink::PhysicsWorld::of(page->world);
    auto& ground = page->world.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<yoink::BoxCollider>().setSize({20, 1, 20});
    auto& crate = page->world.createObject("Crate");
    crate.transform().setPosition({0, 4, 0});
    crate.addComponent<yoink::BoxCollider>().setSize({0.6f, 0.6f, 0.6f});
    crate.addComponent<yoink::Rigidbody>();
    page->crate = &crate;
    page->startMs = nowMs();
    emscripten_set_main_loop(frame, 0, 0);
}

int main() {
    // Mount the saves' folder and load what IndexedDB holds before the game reads it.
    EM_ASM(FS.mkdir('/data'); FS.mount(IDBFS, {}, '/data'); FS.syncfs(
        true, function(err) {
            if (err) console.error('yoink: loading saves failed: ' + err);
            ccall('yoink_start', null, [], []);
        }););
    return 0;
}
