// The per-VRF IP status and engine-relay directories, and the per-VRF relay
// reactor that decides which VRF engines are reachable.
#pragma once
#include "config/SmReactor.h"

namespace Korvel {

// The keyed onVrf is told which VRF is concerned, while the zelImmediate form gets no name, so an
// override of it cannot tell from its arguments which entry changed.
class OspfConfigSm::ZelAllVrfStatusLocal : public SmReactor<Ip::AllVrfStatusLocal::NotifieeConst> {
 public:
  ZelAllVrfStatusLocal(Zel::Ptr<Ip::AllVrfStatusLocal const> const& e, OspfConfigSm* owner);
  void notifierIs(Zel::Ptr<Ip::AllVrfStatusLocal const> const& e) override;
  void onVrf(L3::VrfName vrf) override;
  void onVrfzelImmediate() override;
};

class OspfConfigSm::ZelAllVrfVumStatusLocal : public SmReactor<Ip::AllVrfVumRelayStatusLocal::NotifieeConst> {
 public:
  ZelAllVrfVumStatusLocal(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& e, OspfConfigSm* owner);
  void notifierIs(Zel::Ptr<Ip::AllVrfVumRelayStatusLocal const> const& e) override;
  void onVrf(L3::VrfName vrf) override;
  void onVrfzelImmediate() override;
};

// Follows the relay status of one VRF instead of a directory, so onEnabled carries no VRF name and
// the name has to come from the notifier.
class OspfConfigSm::ZelVrfVumStatusLocal : public SmReactor<Ip::VrfVumRelayStatusLocal::NotifieeConst> {
 public:
  ZelVrfVumStatusLocal(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& e, OspfConfigSm* owner);
  void notifierIs(Zel::Ptr<Ip::VrfVumRelayStatusLocal const> const& e) override;
  void onEnabled() override;
  // Read from the followed status at each call and not stored, so the name, and fwkKey with it,
  // changes with the notifier; without one it is a default-constructed name.
  L3::VrfName vrfName() const { return notifier() ? notifier()->vrfName() : L3::VrfName(); }
  L3::VrfName fwkKey() const { return vrfName(); }
  void handleEnable();
  void handleVrfIntf();
};

}  // namespace Korvel
