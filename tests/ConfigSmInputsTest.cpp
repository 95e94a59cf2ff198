// The state machine's inputs as one value: what a state machine reports it
// follows, and that every input takes part in the comparison the root's keep
// rule makes.
#include "ConfigSmWorld.h"
#include "config/OspfConfigSmInputs.h"

using korveltest::ConfigSmWorld;
using Korvel::OspfConfigSmInputs;

namespace {

class ConfigSmInputsTest : public ConfigSmWorld {
 protected:
  OspfConfigSmInputs given() const {
    return {status, shutdown, config, ipStatus, routingConfig, hwStatus, routingVrfs, rrc, rsd, kernel, vrfs, relays};
  }
};

TEST_F(ConfigSmInputsTest, AStateMachineReportsTheInputsItFollows) {
  build();
  EXPECT_TRUE(Korvel::inputsOf(*sm) == given());
  // A re-pointed input is what the state machine follows from then on.
  auto hw2 = Routing::Hardware::Status::StatusIs("hw2");
  sm->routingHwStatusIs(hw2);
  OspfConfigSmInputs now = given();
  now.routingHwStatus = hw2;
  EXPECT_TRUE(Korvel::inputsOf(*sm) == now);
  EXPECT_TRUE(Korvel::inputsOf(*sm) != given());
}

TEST_F(ConfigSmInputsTest, EachInputAloneMakesTwoValuesDiffer) {
  std::vector<std::string> names;
  OspfConfigSmInputs::forEachInput([&](char const* name, char const*, auto member) {
    SCOPED_TRACE(name);
    names.push_back(name);
    OspfConfigSmInputs other = given();
    EXPECT_TRUE(other == given());
    other.*member = nullptr;
    EXPECT_FALSE(other == given());
    EXPECT_TRUE(other != given());
  });
  EXPECT_EQ(names, (std::vector<std::string>{"status", "shutdown", "config", "ipStatus", "routingConfig",
                                             "routingHwStatus", "routingVrfConfigDir", "ribReadyVrfConfigDir",
                                             "ribReadyVrfStatusDir", "allKernelIntfDir", "allVrfStatusLocal",
                                             "allVrfVumStatusLocal"}));
}

}  // namespace
