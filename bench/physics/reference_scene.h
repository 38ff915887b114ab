#pragma once
// The reference physics scene (docs: shared bench scene), as data both runners build from.
// Capsules stand along their local y axis; `cylinder` is the length between the caps.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace bench {

using yoink::Vec3;

struct Limb {
    const char* name;
    float radius, cylinder;
    Vec3 offset;
    float rollDegrees;  // about z
};

struct Link {
    int limb, parent;
    bool hinge;
    Vec3 anchor;     // offset from the ragdoll's place
    Vec3 axis;       // hinge axis, or the cone's twist axis
    Vec3 swingAxis;  // cone only
    float a, b;      // hinge: lower and upper limit; cone: swing spans (degrees)
    float twist;     // cone: twist span (degrees)
};

inline constexpr Limb kLimbs[11] = {
    {"pelvis", 0.15f, 0.20f, {0, 1, 0}, 0},
    {"spine", 0.15f, 0.28f, {0, 1.2f, 0}, 0},
    {"head", 0.10f, 0.05f, {0, 1.6f, 0}, 0},
    {"upper leg L", 0.07f, 0.45f, {-0.18f, 0.65f, 0}, 0},
    {"lower leg L", 0.05f, 0.37f, {-0.18f, 0.2f, 0}, 0},
    {"upper leg R", 0.07f, 0.45f, {0.18f, 0.65f, 0}, 0},
    {"lower leg R", 0.05f, 0.37f, {0.18f, 0.2f, 0}, 0},
    {"upper arm L", 0.05f, 0.33f, {-0.35f, 1.45f, 0}, 90},
    {"lower arm L", 0.04f, 0.25f, {-0.7f, 1.45f, 0}, 90},
    {"upper arm R", 0.05f, 0.33f, {0.35f, 1.45f, 0}, -90},
    {"lower arm R", 0.04f, 0.25f, {0.7f, 1.45f, 0}, -90},
};

inline constexpr Link kLinks[10] = {
    {1, 0, true, {0, 1.1f, 0}, {1, 0, 0}, {}, -45, 90, 0},           // pelvis - spine
    {2, 1, false, {0, 1.48f, 0}, {0, 1, 0}, {1, 0, 0}, 45, 45, 90},  // spine - head
    {3, 0, false, {-0.18f, 0.9f, 0}, {0, -1, 0}, {1, 0, 0}, 45, 45, 0},
    {4, 3, true, {-0.18f, 0.4f, 0}, {1, 0, 0}, {}, 0, 90, 0},
    {5, 0, false, {0.18f, 0.9f, 0}, {0, -1, 0}, {1, 0, 0}, 45, 45, 0},
    {6, 5, true, {0.18f, 0.4f, 0}, {1, 0, 0}, {}, 0, 90, 0},
    {7, 1, false, {-0.2f, 1.45f, 0}, {-1, 0, 0}, {0, 1, 0}, 90, 90, 0},
    {8, 7, true, {-0.55f, 1.45f, 0}, {0, 1, 0}, {}, -90, 0, 0},
    {9, 1, false, {0.2f, 1.45f, 0}, {1, 0, 0}, {0, 1, 0}, 90, 90, 0},
    {10, 9, true, {0.55f, 1.45f, 0}, {0, 1, 0}, {}, -90, 0, 0},
};

inline constexpr int kRagdolls = 50;  // the reference size; the bench also runs others
inline constexpr int kBoxes = 200;
inline constexpr int kSteps = 500;
inline constexpr float kStep = 0.02f;
inline constexpr float kLinearDamping = 0.05f, kAngularDamping = 0.85f;

// Variant v moves every ragdoll v x 0.1 mm along x. The pile-up is chaotic (a micrometre
// changes which bodies are asleep at the end, and so the cost), so the figures are means over
// a few variants built identically on both sides; variant 0 is the scene exactly.
inline Vec3 ragdollPlace(int i, int variant) {
    return {(i % 10) * 1.6f - 8 + variant * 1e-4f, 0.3f + (i / 10) * 0.1f, (i / 10) * 1.6f};
}
inline Vec3 boxPlace(int i) {
    return {(i % 10) * 0.9f - 4.5f, 3 + (i / 100) * 0.6f, ((i / 10) % 10) * 0.9f - 4.5f + 12};
}

// The drag our Rigidbody turns back into Bullet's damping `d` at the bench step.
inline float dragFor(float d) { return (1 - std::pow(1 - d, kStep)) / kStep; }

// A limb's rotation, normalised as a transform holds it.
inline yoink::Quat limbRoll(const Limb& l) {
    return glm::normalize(yoink::angleAxis(l.rollDegrees, yoink::vec3::forward));
}

// A link's anchor and axes in its limb's own frame: what the joint component holds.
struct LocalLink {
    Vec3 anchor, axis, swingAxis;
};
inline LocalLink localLink(const Link& k) {
    const Limb& l = kLimbs[k.limb];
    const yoink::Quat back = glm::inverse(limbRoll(l));
    return {back * (k.anchor - l.offset), back * k.axis, back * k.swingAxis};
}

// A limb's capsule as a collider sees it: total height, caps included.
inline float capsuleHeight(const Limb& l) { return l.cylinder + 2 * l.radius; }

struct Figures {
    int asleep = 0, bodies = 0;
    std::vector<Vec3> ends;  // every body's centre of mass after the last step, in build order
};

// The scene built by one side, ready to step. Both sides hand Bullet the same numbers (shapes,
// margins, damping, joint frames, discrete collision, no per-step bounding-box update of sleeping
// bodies), so both run the same simulation and the difference in time is the layer's own.
class Scene {
public:
    virtual ~Scene() = default;
    virtual void step() = 0;  // one physics step of kStep (ours: one whole World::frame)
    virtual Figures figures() const = 0;
};
std::unique_ptr<Scene> buildBare(int variant, int ragdolls = kRagdolls);
std::unique_ptr<Scene> buildOurs(int variant, int ragdolls = kRagdolls);

}  // namespace bench
