// The clear bridge: turns clear requests into engine queries and writes the
// engine's answers as clear responses under the request's key.
#pragma once
#include <optional>
#include <set>
#include <utility>
#include "maxlsa/OspfClearHandles.h"
#include "rib/Vum.h"
#include "types/Entities.h"
#include "zel/Zel.h"

namespace Korvel {

class OspfClearSm : public Zel::PtrInterface {
 public:
  static Zel::Ptr<OspfClearSm> OspfClearSmIs(Zel::Ptr<Zel::ActivityConfig> const& activity,
                                             Zel::Ptr<Routing::Ospf::ClearRequestNode> const& requestNode,
                                             Zel::Ptr<Routing::Ospf::ClearResponseNode> const& responseNode);

  virtual void hasNotificationActiveIs(bool on);
  Zel::TypeInfo const* fwkType() const override;
  ~OspfClearSm() override;
  virtual void zelFwkActivityIs(Zel::Ptr<Zel::ActivityConfig> const& activity);
  virtual void zelDoZombieReactors(bool mark);

  Zel::Ptr<Zel::ActivityConfig> zelFwkActivity() const { return zelFwkActivity_; }
  // The request node the request reactor follows (null without one).
  Zel::Ptr<Routing::Ospf::ClearRequestNode> requestNode() const;
  Zel::Ptr<Routing::Ospf::ClearResponseNode> responseNode() const { return responseNode_; }

  // Request handles and the keys of requests not answered yet. Handles are
  // unique in the process: a later bridge goes on after the last handle an
  // earlier one gave out, so that an answer meant for an earlier bridge
  // never matches a request of a later one. `dgetRequestIdIs` sets the last
  // handle given out (a test starts the process's count there).
  U16 dgetRequestId() const { return dgetRequestId_; }
  void dgetRequestIdIs(U16 h) { dgetRequestId_ = h; }
  U16 dgetRequestIdInc(U16 by) { return dgetRequestId_ = U16(dgetRequestId_ + by); }
  // The next handle no request of this bridge still waits on, given out;
  // none when every one of the 65,536 is waited on. Once the count wraps, a
  // handle whose answer is still to come is passed over, so that the answer
  // reaches only the request it was given to. Its cost does not grow with
  // the number waiting.
  std::optional<U16> dgetRequestIdNextFree();
  Zel::String8 requestId(U16 handle) const;
  bool requestIdHas(U16 handle) const { return requestId_.contains(handle); }
  size_t requestIdCount() const { return requestId_.size(); }
  void requestIdIs(U16 handle, Zel::String8 const& key);
  Zel::String8 requestIdDel(U16 handle);
  void requestIdDelAll();
  // Settles every request sent under `key`: an answer to one of them is
  // dropped like one to a handle never given out.
  void requestIdDelKey(Zel::String8 const& key);
  // The requests read while looking for those of a key, since the bridge
  // was built: only the key's own are read (a test counts them).
  size_t requestIdKeyReads() const { return requestIdKeyReads_; }

  void handleRequest();
  void handleRequest(Zel::String8 const& key);

  class ZelRequestNode : public Routing::Ospf::ClearRequestNode::Notifiee {
   public:
    ZelRequestNode(Zel::Ptr<Routing::Ospf::ClearRequestNode> const& node, OspfClearSm* sm,
                   Zel::Ptr<Zel::ActivityConfig> const& activity);
    ~ZelRequestNode() override;
    void ospfClearSmIs(OspfClearSm* sm) { ospfClearSm_ = sm; }
    void notifierIs(Zel::Ptr<Routing::Ospf::ClearRequestNode const> const& node) override;
    void zelFwkActivityIs(Zel::Ptr<Zel::ActivityConfig> const& activity) override;
    Zel::Ptr<Zel::ActivitySm> actsm() const { return actsm_; }
    void onClearRequest(Zel::String8 key) override;
    void onClearRequest() override;
    void onClearRequestzelImmediate() override;
    void zelDoZombieReactors(bool mark) override;

   private:
    OspfClearSm* ospfClearSm_;
    Zel::Ptr<Zel::ActivitySm> actsm_;
    Zel::String8 lastKey_;
  };

  class ZelRequestId : public Zel::PtrInterface {
   public:
    ZelRequestId(U16 handle, Zel::String8 key) : handle_(handle), key_(std::move(key)) {}
    U16 handle() const { return handle_; }
    Zel::String8 const& key() const { return key_; }
    void keyIs(Zel::String8 const& k) { key_ = k; }

   private:
    U16 handle_;
    Zel::String8 key_;
  };

 private:
  void sendRequest(U16 handle, Routing::Ospf::ClearRequest const& request,
                   Zel::Ptr<Rib::VumValueTagArray> const& values);

  OspfClearSm(Zel::Ptr<Zel::ActivityConfig> const& activity,
              Zel::Ptr<Routing::Ospf::ClearRequestNode> const& requestNode,
              Zel::Ptr<Routing::Ospf::ClearResponseNode> const& responseNode);

  Zel::Ptr<Zel::ActivityConfig> zelFwkActivity_;
  Zel::Ptr<ZelRequestNode> requestNode_;
  Zel::Ptr<Routing::Ospf::ClearResponseNode> responseNode_;
  Zel::HashMap<U16, Zel::Ptr<ZelRequestId>> requestId_;
  // The same requests the other way round, by key and then handle, and
  // the handles they hold: kept with requestId_ by requestIdIs and
  // requestIdDel, so that a request finds its key's earlier one and the
  // next free handle without walking every request still waiting.
  std::set<std::pair<Zel::String8, U16>> requestIdByKey_;
  OspfClearHandles waiting_;
  static U16 dgetRequestId_;
  size_t requestIdKeyReads_ = 0;
  bool notificationActive_ = false;
};

// The engine's answer to a clear request: writes the response under the key
// the request was sent for. Registered with every request the bridge sends.
int ospfClearCallback(void* task, U16 handle, vum_value_tag_array_t* path, vum_value_tag_array_t* values,
                      int status, int last);

}  // namespace Korvel
