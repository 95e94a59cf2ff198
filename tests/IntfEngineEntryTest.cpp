// The engine identity of an interface: its path, and its creation and
// deletion, each sent once whoever asks.
#include "IntfWorld.h"

namespace korveltest {
namespace {

class IntfEngineEntryTest : public IntfWorld {
 protected:
  std::string path(std::string const& intf) const {
    return sm->intfVumPath(Zel::String8(intf))->text();
  }
};

TEST_F(IntfEngineEntryTest, ThePathNamesTheRecordedVrfAndDevice) {
  device("et1", "Ethernet1");
  device("et2", "Ethernet2");
  build();
  struct Case {
    char const* what;
    char const* vrf;  // null: no record
    char const* intf;
    std::string expected;
  };
  std::vector<Case> cases{
      {"no record", nullptr, "Ethernet1", "[0x800 0x814=\"et1\"]"},
      {"empty VRF", "", "Ethernet1", "[0x800 0x814=\"et1\"]"},
      {"default VRF", "default", "Ethernet1", "[0x800 0x814=\"et1\"]"},
      {"VRF red", "red", "Ethernet2", "[" + vrfPrefix("red") + "0x800 0x814=\"et2\"]"},
      {"no device", "red", "Ethernet9", "[" + vrfPrefix("red") + "0x800 0x814=\"\"]"},
  };
  for (auto const& c : cases) {
    if (c.vrf) sm->intfToVrfIs(Brelt::IntfId(c.intf), L3::VrfName(c.vrf));
    else sm->intfToVrfDel(Brelt::IntfId(c.intf));
    traces.clear();
    EXPECT_EQ(path(c.intf), c.expected) << c.what;
    // Built here, not through the VRF prefix builder, whose trace stays away.
    EXPECT_TRUE(traced("Rib::VumTagArray::Ptr Korvel::OspfConfigSm::intfVumPath(Zel::String) const " +
                           std::string(c.intf) + " vrf " + (c.vrf ? c.vrf : ""),
                       8))
        << c.what;
    EXPECT_FALSE(traced("Rib::VumTagArray::Ptr Korvel::vumVrePath(L3::VrfName) red")) << c.what;
  }
}

TEST_F(IntfEngineEntryTest, CreateAndDeleteReachTheEngineOnceEach) {
  device("et2", "Ethernet2");
  build();
  sm->intfToVrfIs(Brelt::IntfId("Ethernet2"), L3::VrfName("red"));
  Rib::Engine::instance().reset();
  traces.clear();
  std::string p = "[" + vrfPrefix("red") + "0x800 0x814=\"et2\"]";
  Zel::String8 name("Ethernet2");

  sm->intfVumDel(name);  // never created: nothing at all
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(traces.empty());

  sm->intfVumCreate(name);
  sm->intfVumCreate(name);
  EXPECT_TRUE(sm->intfVumConfigured(name));
  EXPECT_EQ(traceCount("void Korvel::OspfConfigSm::intfVumCreate(Zel::String) Ethernet2"), 1);
  sm->intfVumDel(name);
  sm->intfVumDel(name);
  EXPECT_FALSE(sm->intfVumConfigured(name));
  EXPECT_EQ(traceCount("void Korvel::OspfConfigSm::intfVumDel(Zel::String) Ethernet2"), 1);
  sm->intfVumCreate(name);
  EXPECT_EQ(journal(), (std::vector<std::string>{
                           "exec Interface " + p + " list 1=\"et2\"",
                           "commit",
                           "exec Interface " + p + " delete",
                           "op-commit Interface " + p,
                           "exec Interface " + p + " list 1=\"et2\"",
                           "commit",
                       }));
}

TEST_F(IntfEngineEntryTest, AnInterfaceWithoutADeviceIsCreatedWithAnEmptyName) {
  build();
  Rib::Engine::instance().reset();
  sm->intfVumCreate(Zel::String8("Ethernet7"));
  EXPECT_EQ(journal(), (std::vector<std::string>{"exec Interface [0x800 0x814=\"\"] list 1=\"\"", "commit"}));
}

// The deletion addresses the device recorded at that moment, and a record
// left behind keeps a later creation from reaching the engine.
// The record follows the name; the deletion goes where the interface was
// created, also once the device is gone, and nothing goes on an empty key.
TEST_F(IntfEngineEntryTest, TheDeletionGoesWhereTheInterfaceWasCreated) {
  auto et1 = device("et1", "Ethernet1");
  build();
  sm->intfVumCreate(Zel::String8("Ethernet1"));
  kernel->intfStatusDel(Zel::String8("et1"));
  EXPECT_EQ(deviceOf("Ethernet1"), "");
  Rib::Engine::instance().reset();
  sm->intfVumCreate(Zel::String8("Ethernet1"));
  EXPECT_TRUE(journal().empty());
  sm->intfVumDel(Zel::String8("Ethernet1"));
  EXPECT_EQ(journal(), (std::vector<std::string>{"exec Interface [0x800 0x814=\"et1\"] delete",
                                                 "op-commit Interface [0x800 0x814=\"et1\"]"}));
  EXPECT_TRUE(Rib::Engine::instance().stateLines().empty());

  // Created without a device: the deletion forgets the record and sends nothing.
  sm->intfVumCreate(Zel::String8("Ethernet2"));
  Rib::Engine::instance().reset();
  sm->intfVumDel(Zel::String8("Ethernet2"));
  EXPECT_TRUE(journal().empty());
  EXPECT_FALSE(sm->intfVumConfigured(Zel::String8("Ethernet2")));
}

}  // namespace
}  // namespace korveltest
