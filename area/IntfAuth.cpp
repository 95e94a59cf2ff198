// The interface's authentication keys: simple and MD5 keys of one type at a
// time, on the interface's own path and, while attached, under its area.
// Key texts go only into the engine's value lists; traces carry the
// interface name and the key id, never the text.
#include "area/IntfConfig.h"
#include "base/Trace.h"

namespace Korvel {

using Intf = OspfConfigSm::ZelIntfConfig;

namespace {
constexpr char const* kAuthOperation = Rib::kKeyOperation;
static_assert(Rib::keyObjectTag(pathTagMd5AuthKey) && Rib::keyObjectTag(pathTagSimpleAuthKey) &&
                  Rib::keyObjectTag(pathTagAreaMd5AuthKey) && Rib::keyObjectTag(pathTagAreaSimpleAuthKey),
              "the key table names every key object the interface makes, so that no key text shows");
constexpr U32 kAuthTypeSimple = 1;
constexpr U32 kAuthTypeMd5 = 2;
constexpr char const* kMd5KeySig = "void Korvel::OspfConfigSm::ZelIntfConfig::handleMd5Auth(U32)";
}  // namespace

// The old type's handler runs while oldAuthType still names it and authType
// already names the new type, which makes it withdraw the old keys.
void Intf::handleAuthType() {
  KORVEL_TRACE(8, kZelSignature << "handleAuthType()");
  auto cfg = notifier();
  if (!cfg) return;
  if (oldAuthType_ == kAuthTypeSimple) handleSimpleAuth();
  else if (oldAuthType_ == kAuthTypeMd5) handleMd5Auth();
  oldAuthTypeIs(cfg->authType());
  if (cfg->authType() == kAuthTypeSimple) handleSimpleAuth();
  else if (cfg->authType() == kAuthTypeMd5) handleMd5Auth();
}

void Intf::handleSimpleAuth() {
  KORVEL_TRACE(8, kZelSignature << "handleSimpleAuth() for " << name());
  auto cfg = notifier();
  OspfConfigSm* sm = ospfConfigSm();
  if (!cfg || !sm) return;
  if (cfg->authType() != kAuthTypeSimple && oldAuthType_ != kAuthTypeSimple) return;
  handleSimpleAuthFloatOrAreaIntf(vumPathFloatSimpleAuth());
  if (!cfg->areaIdPresent()) return;
  auto areaPath = vumPathAreaSimpleAuth(cfg->areaId());
  if (!areaPath) return;
  handleSimpleAuthFloatOrAreaIntf(areaPath);
}

namespace {
Zel::Ptr<Rib::VumTagArray> withKey(Zel::Ptr<Rib::VumTagArray> const& intf, U32 tag, U32 key) {
  auto path = intf->copy();
  path->doPushU32(tag, key);
  return path;
}
}  // namespace

Zel::Ptr<Rib::VumTagArray> Intf::vumPathFloatSimpleAuth() const {
  auto intf = vumPathFloatIntf();
  return floatSimpleAuthPath_.path([&] { return withKey(intf, pathTagSimpleAuthKey, 1); }, intf);
}

Zel::Ptr<Rib::VumTagArray> Intf::vumPathAreaSimpleAuth(Brelt::IpAddr areaId) const {
  auto intf = vumPathAreaIntf(areaId);
  if (!intf) return nullptr;
  return areaSimpleAuthPath_.path([&] { return withKey(intf, pathTagAreaSimpleAuthKey, 1); }, intf);
}

// The old key goes first, and one commit covers its deletion and the new key.
void Intf::handleSimpleAuthFloatOrAreaIntf(Zel::Ptr<Rib::VumTagArray> const& path) {
  auto cfg = notifier();
  auto op = Rib::VumOp::VumOpIs(Zel::Name(kAuthOperation), path);
  op->deletionIs(true);
  op->doExecute();
  if (oldAuthType_ != cfg->authType()) {
    Rib::VumCommit::doCommit();
    return;
  }
  auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
  Zel::String8 text = cfg->simpleAuth();
  if (!text.stringValue().empty()) {
    list->doPushString(valueTagAuthKeyText, text);
  } else {
    static U32 const kNoKey = 0;
    list->doPushScalar(valueTagAuthKeyText, 1, &kNoKey);
  }
  op->valueIs(list);
  op->deletionIs(false);
  op->doExecute();
  Rib::VumCommit::doCommit();
}

void Intf::handleMd5Auth() {
  KORVEL_TRACE(8, kZelSignature << "handleMd5Auth() for " << name());
  auto cfg = notifier();
  if (!cfg) return;
  for (U32 key : cfg->md5AuthKeys()) handleMd5Auth(key);
}

void Intf::handleMd5Auth(U32 const& key) {
  KORVEL_TRACE(8, kMd5KeySig << " for " << name() << " key " << key);
  auto cfg = notifier();
  OspfConfigSm* sm = ospfConfigSm();
  if (!cfg || !sm) return;
  if (cfg->authType() != kAuthTypeMd5 && oldAuthType_ != kAuthTypeMd5) {
    KORVEL_TRACE(8, kMd5KeySig << " not currently doing md5 ");
    return;
  }
  bool hasText = cfg->md5AuthHas(key) && !cfg->md5Auth(key).stringValue().empty();
  if (!hasText || oldAuthType_ != cfg->authType()) {
    withdrawMd5Key(key);
    return;
  }
  auto keyList = [&] {
    auto list = Rib::VumValueTagArray::VumValueTagArrayIs();
    list->doPushU32(valueTagAuthKeyId, key);
    list->doPushString(valueTagAuthKeyText, cfg->md5Auth(key));
    return list;
  };
  auto floatOp = md5KeyOp(key, false);
  floatOp->valueIs(keyList());
  floatOp->doExecute();
  Rib::VumCommit::doCommit();
  if (!cfg->areaIdPresent()) return;
  KORVEL_TRACE(8, kMd5KeySig << " areaIdPresent ");
  auto op = md5KeyOp(key, true);
  if (!op) return;
  op->valueIs(keyList());
  op->doExecute();
  Rib::VumCommit::doCommit();
}

// The key's operation on the interface's own path, or under its area (null
// while it is not attached there). One path per key, so it is built here.
Rib::VumOp::Ptr Intf::md5KeyOp(U32 key, bool underArea) const {
  if (!underArea) return Rib::VumOp::VumOpIs(Zel::Name(kAuthOperation), withKey(vumPathFloatIntf(), pathTagMd5AuthKey, key));
  auto intf = vumPathAreaIntf(notifier()->areaId());
  if (!intf) return nullptr;
  return Rib::VumOp::VumOpIs(Zel::Name(kAuthOperation), withKey(intf, pathTagAreaMd5AuthKey, key));
}

// Under the area first, then on the interface's own path.
void Intf::withdrawMd5Key(U32 key) {
  KORVEL_TRACE(8, kMd5KeySig << " deletion called ");
  auto floatOp = md5KeyOp(key, false);
  floatOp->deletionIs(true);
  if (notifier()->areaIdPresent()) {
    KORVEL_TRACE(8, kMd5KeySig << " deletion areaIdPresent ");
    if (auto op = md5KeyOp(key, true)) {
      op->deletionIs(true);
      op->doExecute();
      Rib::VumCommit::doCommit();
    }
  }
  floatOp->doExecute();
  Rib::VumCommit::doCommit();
}

// Runs while the reactor still watches the entity it is leaving, so that
// each key is withdrawn where that entity had it sent.
void Intf::withdrawMd5KeysLackedBy(Routing::Ospf::IntfConfig const& next) {
  auto cfg = notifier();
  if (!cfg || oldAuthType_ != kAuthTypeMd5) return;
  for (U32 key : cfg->md5AuthKeys()) {
    if (next.md5AuthHas(key) && !next.md5Auth(key).stringValue().empty()) continue;
    KORVEL_TRACE(8, kMd5KeySig << " for " << name() << " key " << key);
    withdrawMd5Key(key);
  }
}

}  // namespace Korvel
