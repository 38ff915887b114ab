// What the world keeps instead of recomputing: active-in-hierarchy flags, the per-type
// component lists, transform pose stamps. Each must agree with the tree after every change.
#include "world_fixture.h"

namespace yoink::test {
namespace {

class Tagged : public Component {
    YOINK_COMPONENT(Tagged)
};
class Marker {
public:
    virtual ~Marker() = default;
};
class MarkedTag final : public Tagged, public Marker {
    YOINK_COMPONENT(MarkedTag)
};

// Shapes of class a cast meets: an interface laid out before Component (the component sits
// past it), one after it, a subclass that names no type of its own.
class Before {
public:
    virtual ~Before() = default;
    int padding = 0;
};
class BeforeTag : public Before, public Tagged {
    YOINK_COMPONENT(BeforeTag)
};
class SubTag : public Tagged {};

using CachesTest = WorldTest;

// The flag as it would be walked up the parents.
bool walked(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

TEST_F(CachesTest, ActiveInHierarchyFollowsEveryChange) {
    SceneObject& a = world.createObject("A");
    SceneObject& b = world.createObject("B", &a);
    SceneObject& c = world.createObject("C", &b);
    SceneObject& other = world.createObject("Other");
    auto tmpl = std::make_unique<SceneObject>("T");
    tmpl->setActive(false);
    SceneObject& t = world.addTemplate("T", std::move(tmpl));
    SceneObject& tchild = t.addChild(std::make_unique<SceneObject>("TChild"));
    const std::function<void()> steps[] = {
        [&] { a.setActive(false); },
        [&] { b.setActive(false); },
        [&] { a.setActive(true); },
        [&] { other.setActive(false); },
        [&] { b.transform().setParent(&other.transform()); },  // into an inactive tree
        [&] { b.setActive(true); },
        [&] { other.setActive(true); },
        [&] { c.transform().setParent(nullptr); },
        [&] { a.setActive(false); },
    };
    int i = 0;
    for (auto& step : steps) {
        step();
        for (SceneObject* o : {&a, &b, &c, &other, &t, &tchild})
            EXPECT_EQ(o->activeInHierarchy(), walked(*o)) << "step " << i << ", " << o->name();
        ++i;
    }
}

TEST_F(CachesTest, FoundComponentsStayLiveAfterTheFirstQuery) {
    SceneObject& a = world.createObject("A");
    auto& first = a.addComponent<Tagged>();
    EXPECT_EQ(world.findObjectsOfType<Tagged>(), (std::vector<Tagged*>{&first}));  // the list is built here
    SceneObject& b = world.createObject("B");
    auto& marked = b.addComponent<MarkedTag>();
    auto& last = a.addComponent<Tagged>();
    EXPECT_EQ(world.findObjectsOfType<Tagged>(), (std::vector<Tagged*>{&first, &marked, &last}));  // creation order
    EXPECT_EQ(world.findObjectsOfType<Marker>(), (std::vector<Marker*>{&marked}));  // an interface beside Component
    b.setActive(false);
    EXPECT_EQ(world.findObjectsOfType<Tagged>(), (std::vector<Tagged*>{&first, &last}));
    EXPECT_EQ(world.findObjectsOfType<Tagged>(true).size(), 3u);
    EXPECT_EQ(world.findObjectOfType<Marker>(), nullptr);
    world.destroy(first);
    EXPECT_EQ(world.findObjectOfType<Tagged>(), &first);  // live until the frame ends
    frame();
    EXPECT_EQ(world.findObjectOfType<Tagged>(), &last);
    world.destroyImmediate(b);
    EXPECT_EQ(world.findObjectsOfType<Marker>(true), std::vector<Marker*>{});
    // Found by name when final, cast otherwise: both ways agree.
    EXPECT_EQ(a.getComponent<Tagged>(), &last);
    EXPECT_EQ(a.getComponent<MarkedTag>(), nullptr);
}

// getComponent of a non-final type remembers each concrete class's answer: it must give what a
// dynamic_cast gives, for every class, object and target, the first time and every time after.
template <class T>
void expectCastsAgree(const std::vector<Component*>& all) {
    for (int round = 0; round < 2; ++round)
        for (Component* c : all)
            EXPECT_EQ(componentAs<T>(c), dynamic_cast<T*>(c))
                << typeid(T).name() << " of " << c->object().name() << ", round " << round;
}

TEST_F(CachesTest, RememberedCastsAgreeWithDynamicCasts) {
    std::vector<Component*> all;
    for (int i = 0; i < 2; ++i) {  // two objects of each class: the offset is per class, not per object
        SceneObject& o = world.createObject("O" + std::to_string(i));
        for (Component* c : std::initializer_list<Component*>{&o.addComponent<Tagged>(), &o.addComponent<MarkedTag>(),
                                                              &o.addComponent<BeforeTag>(), &o.addComponent<SubTag>()})
            all.push_back(c);
        all.push_back(&o.transform());
    }
    ASSERT_NE(static_cast<void*>(dynamic_cast<Before*>(all[2])), static_cast<void*>(all[2]));
    expectCastsAgree<Tagged>(all);
    expectCastsAgree<Marker>(all);
    expectCastsAgree<Before>(all);
    expectCastsAgree<SubTag>(all);
    expectCastsAgree<BeforeTag>(all);
    expectCastsAgree<Component>(all);
    // The per-type lists cast the same way.
    EXPECT_EQ(world.findObjectsOfType<Before>(),
              (std::vector<Before*>{dynamic_cast<Before*>(all[2]), dynamic_cast<Before*>(all[7])}));
    EXPECT_EQ(world.findObjectsOfType<Tagged>().size(), 8u);
}

// A class's lists are remembered once one of its components is listed; a list asked for later
// must still take the class's later components, at the right place inside them, and let go of
// them when they die.
TEST_F(CachesTest, ListsAskedForLaterTakeLaterComponentsOfKnownClasses) {
    SceneObject& o = world.createObject("O");
    auto& first = o.addComponent<BeforeTag>();
    EXPECT_EQ(world.findObjectsOfType<Tagged>(), (std::vector<Tagged*>{&first}));
    auto& second = o.addComponent<BeforeTag>();  // the class's lists are remembered here
    EXPECT_EQ(world.findObjectsOfType<Before>(), (std::vector<Before*>{&first, &second}));
    auto& third = o.addComponent<BeforeTag>();  // ... and must now include Before
    EXPECT_EQ(world.findObjectsOfType<Before>(), (std::vector<Before*>{&first, &second, &third}));
    EXPECT_EQ(world.findObjectsOfType<Tagged>(), (std::vector<Tagged*>{&first, &second, &third}));
    world.destroy(second);
    frame();
    EXPECT_EQ(world.findObjectsOfType<Before>(), (std::vector<Before*>{&first, &third}));
    EXPECT_EQ(world.findObjectsOfType<Tagged>(), (std::vector<Tagged*>{&first, &third}));
}

TEST_F(CachesTest, APoseStampMovesWithEveryWriteUpTheChain) {
    SceneObject& root = world.createObject("Root");
    SceneObject& mid = world.createObject("Mid", &root);
    SceneObject& leaf = world.createObject("Leaf", &mid);
    SceneObject& elsewhere = world.createObject("Elsewhere");
    Transform& t = leaf.transform();
    const std::function<void()> writes[] = {
        [&] {
            root.transform().setLocalPosition({1, 0, 0});
        },
        [&] {
            mid.transform().setLocalRotation(eulerToQuat({0, 30, 0}));
        },
        [&] {
            mid.transform().setLocalScale({2, 2, 2});
        },
        [&] {
            t.setPosition({0, 1, 0});
        },
        [&] {
            t.rotate({0, 10, 0});
        },
        [&] {
            root.transform().rotate({1, 0, 0}, 5, Space::World);
        },
        [&] { mid.transform().setParent(&elsewhere.transform()); },
        [&] {
            elsewhere.transform().setEulerAngles({0, 0, 45});
        },
    };
    int i = 0;
    for (auto& write : writes) {
        const std::uint64_t before = t.poseStamp();
        write();
        EXPECT_GT(t.poseStamp(), before) << "write " << i++;
    }
    const std::uint64_t settled = t.poseStamp();
    root.transform().setLocalPosition({5, 5, 5});  // no longer an ancestor
    (void)t.position();
    EXPECT_EQ(t.poseStamp(), settled);
}

}  // namespace
}  // namespace yoink::test
