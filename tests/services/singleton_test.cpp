/*
 * Checks how singleton components are created on first access, survive a scene load, get rid of
 * duplicates and are replaced after they die. Registry and Unused rely on the base class, while
 * NativeAdManger brings its own handling of duplicates. A duplicate is expected to be gone after
 * the next frame. The last test uses NativeAdManger to check that level statistics are not sent
 * twice.
 */
#include "game/singleton_component.h"
#include "game_fixture.h"
#include "services/native_ad_manger.h"

namespace yoink::test {
namespace {

// A plain user of the base hook (no override): duplicates go as components only.
class Registry : public SingletonComponent<Registry> {
    YOINK_COMPONENT(Registry)
public:
    // Counts the hook's calls on this instance; 1 means that the arrival of a duplicate did not
    // initialise the kept one again.
    int inits = 0;

protected:
    void InitValidly() override { ++inits; }
};

// No test creates one, so it can show that merely asking IsInstantiated does not.
class Unused : public SingletonComponent<Unused> {
    YOINK_COMPONENT(Unused)
};

using SingletonTest = GameTest;

TEST_F(SingletonTest, CreatedOnDemandWithALogLineAndKeptAcrossLoadsWhenAsked) {
    EXPECT_FALSE(Unused::IsInstantiated());
    EXPECT_EQ(world.findObjectOfType<Unused>(), nullptr);  // the test created nothing
    NativeAdManger* ads = NativeAdManger::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(logs.has("Create singleton object: NativeAdManger"));
    EXPECT_EQ(ads->object().name(), "NativeAdManger");
    world.loadSceneNow("Main");
    // The same address as before the load: the object was kept, not made again.
    EXPECT_EQ(NativeAdManger::Instance(), ads);
}

TEST_F(SingletonTest, BaseHookRemovesADuplicateComponentOnly) {
    auto& first = world.createObject("a").addComponent<Registry>();
    auto& other = world.createObject("b");
    other.addComponent<Registry>();
    frame();
    EXPECT_EQ(Registry::Instance(), &first);
    EXPECT_EQ(first.inits, 1);
    // Only the component goes; the object that carried it may hold other things and stays.
    EXPECT_TRUE(other.alive());
    EXPECT_EQ(other.getComponent<Registry>(), nullptr);
}

TEST_F(SingletonTest, OwnHookRemovesTheDuplicatesWholeObject) {
    NativeAdManger* ads = NativeAdManger::Instance();
    Ref<SceneObject> dup(world.createObject("Dup"));
    dup->addComponent<NativeAdManger>();
    frame();
    // The Ref is empty because the whole object was destroyed, unlike the Registry case.
    EXPECT_FALSE(dup);
    EXPECT_EQ(NativeAdManger::Instance(), ads);
}

TEST_F(SingletonTest, AfterTheInstanceDiesTheNextAccessFindsOrMakesAnother) {
    auto& first = world.createObject("a").addComponent<Registry>();
    world.destroy(first.object());
    frame();
    // The dead instance must be forgotten here, or the next Registry would be treated as a
    // duplicate.
    EXPECT_FALSE(Registry::IsInstantiated());
    auto& second = world.createObject("b").addComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), &second);
}

TEST_F(SingletonTest, LevelStatisticsGoOutOncePerLevelNumber) {
    NativeAdManger* ads = NativeAdManger::Instance();
    // Level index 0 is reported as L_1. The order of the calls matters: the failure is counted
    // because it comes before the first success, and the one after it is refused. Seven calls
    // leave four statistics.
    ads->LevelEnterStat(0);
    ads->LevelEnterStat(0);
    ads->LevelFailStat(0);
    ads->LevelSueccessStat(0);
    ads->LevelSueccessStat(0);
    ads->LevelFailStat(0);  // already completed: not a failure any more
    ads->LevelEnterStat(1);
    EXPECT_EQ(publisherStats(),
              (std::vector<std::string>{"StartLevel:L_1", "FailLevel:L_1:", "FinishLevel:L_1:", "StartLevel:L_2"}));
    EXPECT_TRUE(logs.has("重复进入关卡 不统计：1"));
    EXPECT_TRUE(logs.has("重复完成关卡 不统计：1"));
    EXPECT_TRUE(logs.has("重复关卡失败 不统计：1"));
    EXPECT_EQ(prefs->getInt("levelFinish"), 1);
    EXPECT_EQ(prefs->getInt("levelFail"), 1);
}

}  // namespace
}  // namespace yoink::test
