#pragma once
// A developer's input recorder and player, placed on a scene object. Recording samples the
// live input each tick and writes the lines that changed; playback answers the query fields
// below from the file and also drives the world's input with it, so whatever reads input plays
// the recorded session again. The file format is engine/input/input_recording.h.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input_recording.h"

namespace yoink {

class InputReplay : public Component {
    YOINK_COMPONENT(InputReplay)
public:
    enum class Mode { Record = 0, PlayBack = 1 };
    enum class UpdateFunction { PhysicsStep = 0, Frame = 1, Both = 2 };

    using GetKeyType = std::function<bool(int)>;
    using GetMouseButtonType = std::function<bool(int)>;
    using GetButtonType = std::function<bool(const std::string&)>;
    using GetAxisType = std::function<float(const std::string&)>;
    using Vector3Type = std::function<Vec3()>;
    using Vector2Type = std::function<Vec2()>;
    using AnyKeyType = std::function<bool()>;

    bool active = false;  // in the data: configure and start at begin; at run time: running
    Mode mode = Mode::Record;
    UpdateFunction UpdateCycle = UpdateFunction::Frame;
    std::string FilePath = "Temp/input.json";
    bool manualStart = false;
    std::vector<std::string> AxisList, ButtonList;

    // The query interface: the live input, or the recording while it plays.
    GetKeyType GetKey, GetKeyDown, GetKeyUp;
    GetMouseButtonType GetMouseButton, GetMouseButtonDown, GetMouseButtonUp;
    GetButtonType GetButton, GetButtonDown, GetButtonUp;
    GetAxisType GetAxis;
    Vec3 mousePosition() const { return _mousePosition(); }
    Vec3 mouseWorldPosition() const { return _mouseWorldPosition(); }
    Vec2 mouseScrollDelta() const { return _mouseScrollDelta(); }
    bool anyKey() const { return _anyKey(); }
    bool anyKeyDown() const { return _anyKeyDown(); }

    InputReplay();
    ~InputReplay() override;
    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    // Opens the file for `m`; for playback every line is checked first. False (and stopped)
    // when the file cannot be opened, is empty or has a bad line (error() names the line).
    bool configure(Mode m, UpdateFunction c, const std::string& path);
    void StartRecord();
    void StartPlayBack();
    void Stop();
    const std::string& error() const { return error_; }
    // True once playback has passed the last line.
    bool playbackEnded() const { return playback_.ended(); }

protected:
    void onBegin() override;
    void onFrame() override;
    void onStep() override;
    void onDestroy() override;

private:
    enum class Work { Pause, Record, Play };
    void setStartTime();
    void SetInputStd();
    void SetInputFake();
    void tick(float time);
    float clock() const;
    void tap(InputTap& t);
    void untap(bool evenPlayback);
    bool fakeKey(const std::vector<int>& list, int code) const;
    bool fakeName(const std::vector<std::string>& list, const std::string& name) const;

    Vector3Type _mousePosition, _mouseWorldPosition;
    Vector2Type _mouseScrollDelta;
    AnyKeyType _anyKey, _anyKeyDown;
    InputRecorder recorder_;
    InputPlayback playback_;
    Work work_ = Work::Pause;
    float startTime = 0;
    World* tapWorld_ = nullptr;  // whose input the tool taps
    std::string error_;
};

std::span<const EnumName> fieldEnumNames(InputReplay::Mode);
std::span<const EnumName> fieldEnumNames(InputReplay::UpdateFunction);

}  // namespace yoink
