/*
 * Checks that a type name can be registered only once, and that a second claim ends the program
 * instead of replacing the first. Components and assets are both covered, as is a component added
 * by name with its own factory.
 */
#include <gtest/gtest.h>

#include "engine/core/field_list.h"
#include "engine/data/component_registry.h"

namespace yoink {
namespace {

struct Probe final : Component {
    YOINK_COMPONENT(Probe)
};
// Another type that claims Probe's name: the registry must not let the later call win.
struct Impostor final : Component {
    // Written by hand because the macro names a type after its class, and this one must claim
    // another's name.
    static constexpr std::string_view kTypeName = "Probe";
    std::string_view typeName() const override { return kTypeName; }
    std::unique_ptr<Component> makeBlank() const override { return std::make_unique<Impostor>(); }
};
struct Palette {
    static constexpr std::string_view kAssetType = "Palette";
    int size = 0;
    void fields(FieldList& f) { f("size", size); }
};

TEST(ComponentRegistryDeathTest, ASecondRegistrationOfANameStopsTheProgram) {
    // This style runs the test program again for each death check, so the dying child starts
    // afresh and does not fork from a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The registry is created inside the statement, so it exists only in the child, and each check
    // starts with nothing registered.
    EXPECT_DEATH(
        {
            ComponentRegistry r;
            r.add<Probe>();
            r.add<Probe>();
        },
        "component type 'Probe' is registered twice");
    EXPECT_DEATH(
        {
            ComponentRegistry r;
            r.add<Probe>();
            r.add<Impostor>();
        },
        "component type 'Probe' is registered twice");
    // Both ways of adding share one set of names, so the factory form blocks the typed one.
    EXPECT_DEATH(
        {
            ComponentRegistry r;
            r.add("Probe", [] { return std::make_unique<Probe>(); });
            r.add<Probe>();
        },
        "component type 'Probe' is registered twice");
    EXPECT_DEATH(
        {
            ComponentRegistry r;
            r.addAsset<Palette>();
            r.addAsset<Palette>();
        },
        "asset type 'Palette' is registered twice");
}

}  // namespace
}  // namespace yoink
