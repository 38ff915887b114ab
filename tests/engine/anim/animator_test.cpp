/*
 * Checks that an animator returns the parameters set on it, uses up a trigger once and counts time
 * only while enabled.
 */
#include "engine/anim/animator.h"

#include "world_fixture.h"

namespace yoink::test {
namespace {

using AnimatorTest = WorldTest;

TEST_F(AnimatorTest, ParametersTriggersAndClock) {
    auto& a = world.createObject("hand").addComponent<Animator>();
    EXPECT_FALSE(a.GetBool("Point"));
    EXPECT_FLOAT_EQ(a.GetFloat("RunSpeed"), 0);
    a.SetBool("Point", true);
    a.SetFloat("RunSpeed", 1.5f);
    a.SetInteger("Combo", 2);
    EXPECT_TRUE(a.GetBool("Point"));
    EXPECT_FLOAT_EQ(a.GetFloat("RunSpeed"), 1.5f);
    EXPECT_EQ(a.GetInteger("Combo"), 2);
    a.SetTrigger("Punch");
    EXPECT_TRUE(a.IsTriggerSet("Punch"));
    EXPECT_TRUE(a.ConsumeTrigger("Punch"));
    EXPECT_FALSE(a.ConsumeTrigger("Punch"));
    frames(10);
    // Ten frames of 0.02 s make 0.2 s; the ten after disabling add nothing.
    EXPECT_NEAR(a.clock(), 0.2f, 1e-5);
    a.setEnabled(false);
    frames(10);
    EXPECT_NEAR(a.clock(), 0.2f, 1e-5);
}

}  // namespace
}  // namespace yoink::test
