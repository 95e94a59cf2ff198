// Engine reports on arbitrary input, fed to a world started in-process as
// the root tests start one: messages 50 and 51, answers to the LSA-count and
// clear data-get requests, and the notifiee record's two callbacks. The
// value lists are built as the engine lays them out, each value in an
// allocation of its own exact size, so that a value read as another kind
// than its own is an over-read the sanitizer sees.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#include "tests/RootWorld.h"
#include "maxlsa/OspfClearSm.h"
#include "maxlsa/OspfMaxLsaQuery.h"

namespace {

// Reads the input front to back; past its end every read gives zeros.
class Input {
 public:
  Input(uint8_t const* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | byte();
    return w;
  }

 private:
  uint8_t const* data_;
  size_t size_;
  size_t at_ = 0;
};

// A plain value list and the values it points to.
class List {
 public:
  explicit List(Input& in) {
    // The tags the callbacks read, and any other.
    static uint32_t const tags[] = {1, 17, 19, 71, 72, 73};
    size_t n = in.byte() % 9;
    buf_.resize(sizeof(vum_value_tag_array_t) + n * sizeof(vum_value_tag_t));
    list()->count = uint32_t(n);
    for (size_t i = 0; i < n; ++i) {
      vum_value_tag_t& e = list()->entries[i];
      uint8_t t = in.byte();
      e.tag = t < 192 ? tags[t % 6] : in.word();
      uint8_t kind = in.byte();
      switch (kind % 4) {
        case 0: {
          e.reserved = vumValueKindWord;
          uint32_t w = in.word();
          e.value = keep(&w, sizeof w);
          break;
        }
        case 1: {
          e.reserved = vumValueKindString;
          std::string s(in.byte() % 24, '\0');
          for (char& c : s) c = char(in.byte() | 1);
          e.value = keep(s.c_str(), s.size() + 1);
          break;
        }
        case 2:
          e.reserved = vumValueKindWord;
          e.value = nullptr;
          break;
        default: {
          e.reserved = 2 + kind;  // a kind nobody reads
          char c = char(in.byte());
          e.value = keep(&c, 1);
          break;
        }
      }
    }
  }
  vum_value_tag_array_t* list() { return reinterpret_cast<vum_value_tag_array_t*>(buf_.data()); }

 private:
  void* keep(void const* bytes, size_t n) {
    values_.emplace_back(new char[n]);
    std::memcpy(values_.back().get(), bytes, n);
    return values_.back().get();
  }
  std::vector<unsigned char> buf_;
  std::vector<std::unique_ptr<char[]>> values_;
};

// Instance 1 in the default VRF and instance 2 in VRF red, both with a
// maximum. The world is started once; each input then finds a clear request
// out for each instance, and leaves behind no status entry of another
// instance and no journal.
class FuzzWorld {
 public:
  FuzzWorld() {
    world.routingConfig->routingIs(true);
    world.routingHwStatus->maxEcmpIs(16);
    auto relay = Ip::VrfVumRelayStatusLocal::VrfVumRelayStatusLocalIs(L3::VrfName("red"));
    relay->enabledIs(true);
    world.allVrfVumStatusLocal->vrfIs(relay);
    for (auto const& ic : {korveltest::World::instance(*world.config, 1),
                           korveltest::World::instance(*world.config, 2, "red")}) {
      ic->enableIs(true);
      ic->maxLsaIs(100);
      ic->maxLsaThresholdIs(75);
      ic->maxLsaIgnoreCountIs(1);
      ic->maxLsaIgnoreTimeIs(1);
    }
    world.mountAll(*root);
    root->ospfNotifieeIs();
    root->clearRequestNodeIs(req);
    root->clearResponseNodeIs(resp);
  }

  // Sends the clear requests anew (a changed request goes out with a new
  // handle); the handles an answer may name.
  void requestsOut() {
    ++round_;
    for (U32 instance : {1u, 2u})
      req->clearRequestIs(Zel::String8(instance == 1 ? "a" : "b"),
                          Routing::Ospf::ClearRequest{instance, round_ % 2, Zel::String8(""), Brelt::IpAddr()});
    handles_[0] = U16(root->clearSm()->dgetRequestId() - 1);
    handles_[1] = root->clearSm()->dgetRequestId();
  }
  U16 handle(Input& in) {
    uint8_t h = in.byte();
    if (h < 128) return handles_[h % 2];
    return U16(in.word());
  }

  void settle() {
    Zel::runActivities();
    for (U32 id : world.status->instanceStatusKeys())
      if (id != 1 && id != 2) world.status->instanceStatusDel(id);
    Rib::Engine::instance().reset();
    root->handleOspfNotifiee();
  }

 private:
  korveltest::World world;
  Zel::Ptr<Korvel::Root> root = Korvel::rootFactory(Zel::Name("root"));
  Zel::Ptr<Routing::Ospf::ClearRequestNode> req =
      Routing::Ospf::ClearRequestNode::ClearRequestNodeIs(Zel::Name("req"));
  Zel::Ptr<Routing::Ospf::ClearResponseNode> resp =
      Routing::Ospf::ClearResponseNode::ClearResponseNodeIs(Zel::Name("resp"));
  U32 round_ = 0;
  U16 handles_[2] = {0, 0};
};

FuzzWorld* theWorld = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every trace text is built, as the host builds them.
  Korvel::_defaultTraceHandle().facility()->allLevelsIs(true);
  theWorld = new FuzzWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  Input in(data, size);
  FuzzWorld& w = *theWorld;
  w.requestsOut();
  for (int reports = 0; reports < 32 && !in.empty(); ++reports) {
    uint8_t op = in.byte();
    switch (op % 6) {
      case 0: {
        List l(in);
        Korvel::ospf_vr_numlsa_notifiee(l.list());
        break;
      }
      case 1: {
        List l(in);
        Korvel::ospf_vr_ruxtime_notifiee(l.list());
        break;
      }
      case 2:
      case 3: {
        U16 handle = w.handle(in);
        int last = in.byte() & 1;
        bool none = (op & 0x40) != 0;
        List path(in), values(in);
        vum_value_tag_array_t* v = none ? nullptr : values.list();
        if (op % 6 == 2) Korvel::ospf_get_num_lsa_cb(fwk_task, handle, path.list(), v, 0, last);
        else Korvel::ospfClearCallback(fwk_task, handle, path.list(), v, 0, last);
        break;
      }
      case 4: {
        U32 instance = in.word(), count = in.word();
        Rib::Engine::instance().recordLsa(instance, count);
        break;
      }
      default: {
        U32 instance = in.word(), mono = in.word(), grace = in.word();
        Rib::Engine::instance().recordRux(instance, mono, grace, in.byte() & 1);
        break;
      }
    }
    Zel::runActivities();
  }
  w.settle();
  return 0;
}
