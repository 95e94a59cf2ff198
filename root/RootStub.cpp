// Minimal root for linking this branch on its own; replaced by the root.
#include "root/Root.h"
#include "config/OspfConfigSm.h"

namespace Korvel {

class OspfMaxLsaSmCreator : public Zel::PtrInterface {};
class OspfNotifiee : public Zel::PtrInterface {};
class OspfClearSm : public Zel::PtrInterface {};

Zel::Ptr<Root> ospfRoot;

Root::Root(Zel::Name const& name) : Zel::Entity(name) {}
Root::~Root() = default;
Zel::TypeInfo const* Root::fwkType() const { return nullptr; }
std::string Root::attributeString(Zel::AttributeId) const { return ""; }
void Root::zeroReferencesIs(bool z) { Zel::Entity::zeroReferencesIs(z); }
void Root::ldpConfigCollIs(Zel::Ptr<Ldp::LdpConfigColl const> const& v) { ldpConfigColl_ = v; }
void Root::ipConfigIs(Zel::Ptr<Ip::Config const> const& v) { ipConfig_ = v; }

}  // namespace Korvel
