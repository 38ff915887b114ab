#pragma once
// A second placement for screens taller than wide. The landscape layout is the authored one;
// each value given here replaces it while the screen is portrait, and the authored value comes
// back when the screen turns landscape again. Values left out (NaN) are never touched, so code
// that moves an object at run time (a start screen lifting its shop button) keeps working.
//
// PortraitRect works on the object's RectTransform (canvas layouts); PortraitPlacement on its
// local transform, ScreenAnchor and Quad (world-space screens). Both switch once per change of
// orientation: at begin, then on the first frame after a turn.
#include <limits>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace yoink {

namespace portrait {
constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();
// The screen is taller than wide.
bool isPortrait(World& world);
}  // namespace portrait

// Calls turn() at begin when the screen is portrait, then once on every change of orientation.
class PortraitSwitch : public Component {
protected:
    void onBegin() override { follow(); }
    void onFrame() override { follow(); }
    virtual void turn(bool toPortrait) = 0;

private:
    void follow();
    bool portrait_ = false;
};

class PortraitRect : public PortraitSwitch {
    YOINK_COMPONENT(PortraitRect)
public:
    Vec2 anchorMin{portrait::kKeep, portrait::kKeep};
    Vec2 anchorMax{portrait::kKeep, portrait::kKeep};
    Vec2 pivot{portrait::kKeep, portrait::kKeep};
    Vec2 anchoredPosition{portrait::kKeep, portrait::kKeep};
    Vec2 sizeDelta{portrait::kKeep, portrait::kKeep};

    void fields(FieldList& f) override;

protected:
    void turn(bool toPortrait) override;

private:
    Vec2 authored_[5]{};
};

class PortraitPlacement : public PortraitSwitch {
    YOINK_COMPONENT(PortraitPlacement)
public:
    Vec3 position{portrait::kKeep, portrait::kKeep, portrait::kKeep};  // local
    Vec3 scale{portrait::kKeep, portrait::kKeep, portrait::kKeep};     // local
    // The object's ScreenAnchor distances (-1 switches one off, as there).
    float top = portrait::kKeep, bottom = portrait::kKeep, left = portrait::kKeep, right = portrait::kKeep;
    float verticalCenter = portrait::kKeep;
    Vec2 quadSize{portrait::kKeep, portrait::kKeep};  // the object's Quad, a panel of another shape
    // With these given, `scale` and `top` are those of a 3:4 screen and these of a 9:19.5 one
    // (and taller); a screen in between gets values in proportion to its height over its width.
    // A tall phone has room for a preview that a tablet has not.
    Vec3 tallScale{portrait::kKeep, portrait::kKeep, portrait::kKeep};
    float tallTop = portrait::kKeep;

    void fields(FieldList& f) override;

protected:
    void onFrame() override;
    void turn(bool toPortrait) override;

private:
    // The share of the way from a 3:4 screen to a 9:19.5 one, 0..1.
    float tallness() const;
    void fitTallness();

    float fittedAspect_ = 0;
    Vec3 authoredPosition_{}, authoredScale_{};
    Vec2 authoredQuadSize_{};
    float authoredAnchor_[5]{};
};

}  // namespace yoink
