/*
 * Lets a test see which component hooks ran and in what order, and run code of its own inside some
 * of them. Each hook first appends "label.hook" to the journal and then calls the matching
 * callback if one is set, so an entry stands before anything its callback writes.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/contact.h"
#include "engine/core/scene_object.h"

namespace yoink::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
    YOINK_COMPONENT(Recorder)
public:
    // Not owned. While it is null nothing is recorded; otherwise it must outlive the component,
    // since onDestroy writes too.
    Journal* journal = nullptr;
    std::string label = "r";
    std::function<void(Recorder&)> atCreate, atBegin, atFrame, atStep, atContact;

    // Only label is listed; the journal and the callbacks are left out.
    void fields(FieldList& f) override { f("label", label); }

protected:
    void note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
    void onCreate() override {
        note("create");
        if (atCreate) atCreate(*this);
    }
    void onBegin() override {
        note("begin");
        if (atBegin) atBegin(*this);
    }
    void onFrame() override {
        note("frame");
        if (atFrame) atFrame(*this);
    }
    void onLateFrame() override { note("late"); }
    void onStep() override {
        note("step");
        if (atStep) atStep(*this);
    }
    void onContact(const Contact&) override {
        note("contact");
        if (atContact) atContact(*this);
    }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
};

}  // namespace yoink::test
