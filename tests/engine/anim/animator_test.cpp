/*
 * Checks the animator's parameters and clock without a rig or driver. Values are stored by name
 * and type: declaring a name gives it false or 0, and declaring it again leaves what was written.
 * A trigger stays set until it is consumed or reset. Bad reads go to the misuse handler, which the
 * last test swaps for one that records them.
 */
#include "engine/anim/animator.h"

#include <string>
#include <vector>

#include "engine/core/misuse.h"
#include "world_fixture.h"

namespace yoink::test {
namespace {

using Type = AnimatorParameter::Type;
constexpr AnimatorParameter kRig[] = {
    {"Aim", Type::Bool}, {"Speed", Type::Float}, {"Combo", Type::Integer}, {"Jump", Type::Trigger}};

class AnimatorTest : public WorldTest {
protected:
    // Initialised after the base class has built the world, so each test gets its own animator
    // with nothing declared.
    Animator& a = world.createObject("rig").addComponent<Animator>();
};

TEST_F(AnimatorTest, ParametersTriggersAndClock) {
    a.declare(kRig);
    EXPECT_FALSE(a.GetBool("Aim"));
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0);
    EXPECT_EQ(a.GetInteger("Combo"), 0);
    EXPECT_FALSE(a.IsTriggerSet("Jump"));
    a.SetBool("Aim", true);
    a.SetFloat("Speed", 1.5f);
    a.SetInteger("Combo", 2);
    a.declare(kRig);  // a second driver's declaration keeps the values
    EXPECT_TRUE(a.GetBool("Aim"));
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(a.GetInteger("Combo"), 2);
    a.SetTrigger("Jump");
    EXPECT_TRUE(a.IsTriggerSet("Jump"));
    EXPECT_TRUE(a.ConsumeTrigger("Jump"));
    EXPECT_FALSE(a.ConsumeTrigger("Jump"));
    a.SetTrigger("Jump");
    a.ResetTrigger("Jump");
    EXPECT_FALSE(a.ConsumeTrigger("Jump"));
    frames(10);
    // Ten frames of 0.02 s make 0.2. The next ten run with the animator disabled and must add
    // nothing.
    EXPECT_NEAR(a.clock(), 0.2f, 1e-5);
    a.setEnabled(false);
    frames(10);
    EXPECT_NEAR(a.clock(), 0.2f, 1e-5);
}

// Collects the misuse reports instead of failing the test, while it lives.
struct MisuseReports {
    // Static, so the handler below can reach it without capturing an object.
    static inline std::vector<std::string> seen;
    misuse::Handler previous = misuse::setHandler([](std::string_view m) { seen.emplace_back(m); });
    ~MisuseReports() {
        misuse::setHandler(previous);
        seen.clear();
    }
};

// A misspelt name, or a name read as another type than it was declared, answers false or 0 and
// is reported; a written name needs no declaration.
TEST_F(AnimatorTest, AReadOfAParameterNeitherDeclaredNorWrittenIsReported) {
    a.declare(kRig);
    a.SetBool("Written", true);
    // Created after the setup calls, so a misuse report from those still fails the test.
    MisuseReports reports;
    EXPECT_FALSE(a.GetBool("Aimm"));
    EXPECT_FLOAT_EQ(a.GetFloat("Aim"), 0);
    EXPECT_EQ(a.GetInteger("Speed"), 0);
    EXPECT_FALSE(a.IsTriggerSet("Combo"));
    EXPECT_FALSE(a.ConsumeTrigger("Jumpp"));
    EXPECT_TRUE(a.GetBool("Written"));
    // Five reports in the order of the reads. The sixth read, of 'Written', must add none.
    EXPECT_EQ(MisuseReports::seen, (std::vector<std::string>{
                                       "[ANIMATOR] bool parameter 'Aimm' read but never declared or set",
                                       "[ANIMATOR] float parameter 'Aim' read but never declared or set",
                                       "[ANIMATOR] integer parameter 'Speed' read but never declared or set",
                                       "[ANIMATOR] trigger parameter 'Combo' read but never declared or set",
                                       "[ANIMATOR] trigger parameter 'Jumpp' read but never declared or set",
                                   }));
}

}  // namespace
}  // namespace yoink::test
