// The clear bridge end to end: clear requests written by a client become
// data-get requests to the engine of the instance's VRF, and the engine's
// answers come back as clear responses under the request's key.
#include <functional>
#include <optional>
#include "RootWorld.h"
#include "maxlsa/OspfClearSm.h"
#include "maxlsa/OspfMaxLsaSmCreator.h"

using korveltest::RootFixture;
using korveltest::World;
using Routing::Ospf::ClearRequest;
using Routing::Ospf::ClearResponse;

namespace {

char const* const kRequest = "void Korvel::OspfClearSm::handleRequest(Zel::String)";
char const* const kCallback =
    "int Korvel::ospfClearCallback(task*, U16, vum_value_tag_array_t*, vum_value_tag_array_t*, int, int)";

ClearRequest request(U32 instance, U32 target, char const* intf = "", char const* neighbor = "0.0.0.0") {
  Brelt::IpAddr n;
  Brelt::IpAddr::parse(neighbor, n);
  return ClearRequest{instance, target, Zel::String8(intf), n};
}

// A root with every input, instance 1 in the default VRF, instance 2 in VRF
// "red" behind an enabled relay, and both clear nodes mounted.
class ClearSmTest : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    auto relay = Ip::VrfVumRelayStatusLocal::VrfVumRelayStatusLocalIs(L3::VrfName("red"));
    relay->enabledIs(true);
    world.allVrfVumStatusLocal->vrfIs(relay);
    World::instance(*world.config, 1);
    World::instance(*world.config, 2, "red");
    world.mountAll(*root);
    root->clearRequestNodeIs(req);
    root->clearResponseNodeIs(resp);
    ASSERT_TRUE(root->clearSm());
    // Handles go on from bridge to bridge in the process; every test starts
    // as the process's first bridge does.
    bridge().dgetRequestIdIs(0);
    traces.clear();
    Rib::Engine::instance().reset();
  }
  Korvel::OspfClearSm& bridge() { return *root->clearSm(); }
  // The data-get requests the engine received, in order.
  std::vector<std::string> requests() const {
    std::vector<std::string> out;
    for (auto const& l : journal())
      if (l.rfind("dget", 0) == 0) out.push_back(l);
    return out;
  }
  bool answer(U16 handle, std::vector<std::pair<U32, std::string>> const& values, bool last = true) {
    return Rib::Engine::instance().answer(handle, {}, values, last);
  }
  std::vector<std::string> withPrefix(int level, std::string const& prefix) const {
    std::vector<std::string> out;
    for (auto const& t : texts(level))
      if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
  }

  Zel::Ptr<Routing::Ospf::ClearRequestNode> req =
      Routing::Ospf::ClearRequestNode::ClearRequestNodeIs(Zel::Name("req"));
  Zel::Ptr<Routing::Ospf::ClearResponseNode> resp =
      Routing::Ospf::ClearResponseNode::ClearResponseNodeIs(Zel::Name("resp"));
};

// What each target asks of the engine, after the instance id.
TEST_F(ClearSmTest, EachTargetSendsItsValueList) {
  struct Case {
    ClearRequest request;
    char const* sent;
  } const cases[] = {
      {request(1, 0), "{1=1 3=1}"},
      {request(1, 1), "{1=1 2=1}"},
      {request(1, 2, "Ethernet1", "10.0.0.9"), "{1=1 5=\"Ethernet1\"}"},
      {request(1, 2, "", "10.0.0.9"), "{1=1 4=167772169}"},
      {request(1, 2), "{1=1 3=1}"},
      {request(1, 7), "{1=1}"},
  };
  std::vector<std::string> expected;
  U16 handle = 0;
  for (auto const& c : cases) {
    ++handle;
    req->clearRequestIs(Zel::String8("k" + std::to_string(handle)), c.request);
    expected.push_back("dget 60 handle=" + std::to_string(handle) + " " + c.sent);
  }
  EXPECT_EQ(requests(), expected);
  EXPECT_EQ(bridge().requestIdCount(), 6u);
  EXPECT_EQ(bridge().requestId(3), Zel::String8("k3"));
}

TEST_F(ClearSmTest, SendTraceNamesTheRequest) {
  req->clearRequestIs(Zel::String8("a"), request(1, 2, "Ethernet1", "10.0.0.9"));
  EXPECT_EQ(withPrefix(8, kRequest), (std::vector<std::string>{
                                         std::string(kRequest) + " with key a",
                                         std::string(kRequest) +
                                             " vum_dget with subcmd '2', instance-id '1', neighbor '10.0.0.9', "
                                             "interface 'Ethernet1', handle 1",
                                     }));
  EXPECT_TRUE(withPrefix(7, kRequest).empty());  // the default VRF needs no relay
}

TEST_F(ClearSmTest, NonDefaultVrfGoesThroughTheRelay) {
  req->clearRequestIs(Zel::String8("a"), request(2, 1));
  req->clearRequestIs(Zel::String8("b"), request(1, 1));
  EXPECT_EQ(requests(), (std::vector<std::string>{"dget-relay red 60 handle=1 {1=2 2=1}", "dget 60 handle=2 {1=1 2=1}"}));
  EXPECT_EQ(Rib::Engine::instance().request(1)->vrf, "red");
  EXPECT_EQ(withPrefix(7, kRequest), std::vector<std::string>{std::string(kRequest) + " vum_dget_relay with subcmd '1'"});
  // The answer through the relay lands like any other.
  EXPECT_TRUE(answer(1, {{1, "4"}}));
  EXPECT_EQ(resp->clearResponse(Zel::String8("a")), (ClearResponse{true, 4}));
}

// An edit of vrfName in place has no notification: each request still goes
// to the engine the instance runs in, also after the edit.
TEST_F(ClearSmTest, AnEditedVrfNameLeavesRequestsWithTheVrfTheInstanceRunsIn) {
  world.config->instanceConfig(1)->vrfNameIs(L3::VrfName("red"));
  world.config->instanceConfig(2)->vrfNameIs(L3::VrfName("default"));
  req->clearRequestIs(Zel::String8("a"), request(1, 1));
  req->clearRequestIs(Zel::String8("b"), request(2, 1));
  EXPECT_EQ(requests(),
            (std::vector<std::string>{"dget 60 handle=1 {1=1 2=1}", "dget-relay red 60 handle=2 {1=2 2=1}"}));
  EXPECT_TRUE(answer(1, {{1, "3"}}));
  EXPECT_EQ(resp->clearResponse(Zel::String8("a")), (ClearResponse{true, 3}));
}

// Target 3, and a request whose entry is gone, withdraw the key's response;
// they still take a handle, so the next request gets the one after.
TEST_F(ClearSmTest, WithdrawalDeletesTheResponseAndSendsNothing) {
  req->clearRequestIs(Zel::String8("a"), request(1, 0));
  req->clearRequestIs(Zel::String8("b"), request(1, 0));
  ASSERT_TRUE(answer(1, {{1, "3"}}));
  ASSERT_TRUE(answer(2, {{1, "5"}}));
  ASSERT_EQ(resp->clearResponseCount(), 2u);

  req->clearRequestIs(Zel::String8("a"), request(1, 3));
  EXPECT_FALSE(resp->clearResponseHas(Zel::String8("a")));
  EXPECT_FALSE(bridge().requestIdHas(3));
  req->clearRequestDel(Zel::String8("b"));
  EXPECT_FALSE(resp->clearResponseHas(Zel::String8("b")));
  EXPECT_FALSE(bridge().requestIdHas(4));
  EXPECT_EQ(requests().size(), 2u);

  req->clearRequestIs(Zel::String8("c"), request(1, 1));
  EXPECT_EQ(requests().back(), "dget 60 handle=5 {1=1 2=1}");
}

TEST_F(ClearSmTest, AnswerWritesTheLastCountUnderTheRequestKey) {
  req->clearRequestIs(Zel::String8("a"), request(1, 0));
  req->clearRequestIs(Zel::String8("b"), request(1, 1));
  // Answers come in any order; each finds its key through its handle.
  ASSERT_TRUE(answer(2, {{9, "1"}}));
  ASSERT_TRUE(answer(1, {{1, "5"}, {4, "8"}, {1, "7"}}));
  EXPECT_EQ(resp->clearResponse(Zel::String8("a")), (ClearResponse{true, 7}));
  EXPECT_EQ(resp->clearResponse(Zel::String8("b")), (ClearResponse{false, 0}));
  EXPECT_EQ(bridge().requestIdCount(), 0u);
  EXPECT_EQ(withPrefix(8, kCallback), (std::vector<std::string>{
                                          std::string(kCallback) + " with handle 2",
                                          std::string(kCallback) + " with handle 1",
                                          std::string(kCallback) + " clearing 5",
                                          std::string(kCallback) + " clearing 7",
                                      }));
}

// A count is a 32-bit word: one sent as a string is skipped with a level-0
// trace, and the words around it still count.
TEST_F(ClearSmTest, AnswerCountsOfAnotherKindAreSkipped) {
  req->clearRequestIs(Zel::String8("a"), request(1, 0));
  req->clearRequestIs(Zel::String8("b"), request(1, 1));
  ASSERT_TRUE(answer(1, {{1, "5"}, {1, "\"a string that reads as two billion\""}}));
  ASSERT_TRUE(answer(2, {{1, "\"x\""}}));
  EXPECT_EQ(resp->clearResponse(Zel::String8("a")), (ClearResponse{true, 5}));
  EXPECT_EQ(resp->clearResponse(Zel::String8("b")), (ClearResponse{false, 0}));
  std::string const notWord = " value of tag 1 is not a 32-bit word, entry skipped";
  EXPECT_EQ(withPrefix(0, kCallback),
            (std::vector<std::string>{std::string(kCallback) + notWord, std::string(kCallback) + notWord}));
}

// A request changed under its key goes out again with a new handle, and the
// later answer overwrites the response.
TEST_F(ClearSmTest, ChangedRequestIsSentAgain) {
  req->clearRequestIs(Zel::String8("a"), request(1, 0));
  ASSERT_TRUE(answer(1, {{1, "3"}}));
  req->clearRequestIs(Zel::String8("a"), request(1, 1));
  EXPECT_EQ(requests().back(), "dget 60 handle=2 {1=1 2=1}");
  ASSERT_TRUE(answer(2, {{1, "6"}}));
  EXPECT_EQ(resp->clearResponse(Zel::String8("a")), (ClearResponse{true, 6}));
}

// The bridge's handles count on their own, wrap after 65535, and leave the
// LSA-count query handles of the max-LSA tracker alone.
TEST_F(ClearSmTest, HandlesWrapAndAreTheBridgesOwn) {
  U16 lsaHandle = root->ospfMaxLsaSmCreator()->nextRequestHandle();
  bridge().dgetRequestIdIs(65534);
  req->clearRequestIs(Zel::String8("a"), request(1, 0));
  req->clearRequestIs(Zel::String8("b"), request(1, 0));
  EXPECT_EQ(requests(), (std::vector<std::string>{"dget 60 handle=65535 {1=1 3=1}", "dget 60 handle=0 {1=1 3=1}"}));
  EXPECT_EQ(bridge().requestId(0), Zel::String8("b"));
  EXPECT_EQ(root->ospfMaxLsaSmCreator()->nextRequestHandle(), lsaHandle);
}

// Once the count wraps, a handle whose answer is still to come is passed
// over: another key's, or the earlier request of the same key. Each answer
// then reaches only the request its handle was given to.
TEST_F(ClearSmTest, AHandleStillWaitingIsNotGivenAgainAfterTheWrap) {
  struct Waiting {
    char const* key;
    U16 handle;
  };
  struct Case {
    char const* name;
    std::vector<Waiting> waiting;
    U16 expected;  // the handle key b's request gets, the count preset to 65534
  };
  std::vector<Case> const cases{
      {"other keys", {{"a", 65535}, {"c", 0}}, 1},
      {"the same key", {{"b", 65535}}, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto const& w : c.waiting) {
      bridge().dgetRequestIdIs(U16(w.handle - 1));
      req->clearRequestIs(Zel::String8(w.key), request(1, 0));
      ASSERT_EQ(bridge().requestId(w.handle), Zel::String8(w.key));
    }
    size_t sent = requests().size();
    bridge().dgetRequestIdIs(65534);
    req->clearRequestIs(Zel::String8("b"), request(1, 1));
    ASSERT_EQ(requests().size(), sent + 1);
    EXPECT_EQ(requests().back(), "dget 60 handle=" + std::to_string(c.expected) + " {1=1 2=1}");
    EXPECT_EQ(bridge().requestId(c.expected), Zel::String8("b"));
    for (auto const& w : c.waiting) {
      EXPECT_TRUE(answer(w.handle, {{1, "3"}}));
      Zel::String8 key(w.key);
      // b's earlier request was superseded: its answer is dropped.
      bool superseded = key == Zel::String8("b");
      EXPECT_EQ(resp->clearResponseHas(key), !superseded);
      if (!superseded) {
        EXPECT_EQ(resp->clearResponse(key), (ClearResponse{true, 3}));
      }
      EXPECT_FALSE(resp->clearResponseHas(Zel::String8("b")));
    }
    EXPECT_TRUE(answer(c.expected, {{1, "6"}}));
    EXPECT_EQ(resp->clearResponse(Zel::String8("b")), (ClearResponse{true, 6}));
    EXPECT_EQ(bridge().requestIdCount(), 0u);
    req->clearRequestDelAll();
    resp->clearResponseDelAll();
  }
}

// With every handle waiting for an answer a request cannot be told apart from
// them: it is not sent, with a level-0 trace; once a handle is free again the
// next request gets it.
TEST_F(ClearSmTest, WithEveryHandleWaitingARequestIsNotSent) {
  for (U32 h = 0; h <= 0xffff; ++h) bridge().requestIdIs(U16(h), Zel::String8("w"));
  bridge().dgetRequestIdIs(100);
  req->clearRequestIs(Zel::String8("b"), request(1, 0));
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(bridge().requestIdCount(), 65536u);
  EXPECT_EQ(bridge().requestId(101), Zel::String8("w"));
  EXPECT_EQ(withPrefix(0, kRequest), std::vector<std::string>{std::string(kRequest) +
                                                               " every request handle is waiting for an answer, "
                                                               "request for key b not sent"});
  EXPECT_FALSE(resp->clearResponseHas(Zel::String8("b")));
  // A withdrawal needs no handle.
  Rib::PlainList count({{1, "3"}});
  EXPECT_EQ(Korvel::ospfClearCallback(fwk_task, 7, nullptr, count.get(), 0, 1), 0);
  req->clearRequestIs(Zel::String8("b"), request(1, 3));
  EXPECT_TRUE(resp->clearResponseHas(Zel::String8("w")));
  req->clearRequestIs(Zel::String8("b"), request(1, 0));
  EXPECT_EQ(requests(), std::vector<std::string>{"dget 60 handle=7 {1=1 3=1}"});
  EXPECT_EQ(bridge().requestId(7), Zel::String8("b"));
}

// A key's earlier request is found through the key, not by reading every
// request still waiting: with a thousand waiting, settling a key's earlier
// request reads that one alone, and a key with none reads nothing.
TEST_F(ClearSmTest, AKeysEarlierRequestIsFoundWithoutReadingTheOthers) {
  auto key = [](U32 k) { return Zel::String8("k" + std::to_string(k)); };
  for (U32 k = 1; k <= 1000; ++k) req->clearRequestIs(key(k), request(1, 0));
  ASSERT_EQ(bridge().requestIdCount(), 1000u);
  struct Case {
    char const* name;
    std::function<void()> change;
    size_t reads;
    std::optional<U16> settled;  // the earlier request's handle, given out as k's number
  };
  std::vector<Case> const cases{
      {"asked again", [&] { req->clearRequestIs(key(500), request(1, 1)); }, 1, 500},
      {"withdrawn", [&] { req->clearRequestIs(key(600), request(1, 3)); }, 1, 600},
      {"removed", [&] { req->clearRequestDel(key(700)); }, 1, 700},
      {"a new key", [&] { req->clearRequestIs(Zel::String8("new"), request(1, 0)); }, 0, std::nullopt},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    size_t before = bridge().requestIdKeyReads();
    c.change();
    EXPECT_EQ(bridge().requestIdKeyReads() - before, c.reads);
    if (c.settled) {
      EXPECT_FALSE(bridge().requestIdHas(*c.settled));
    }
  }
  // Withdrawals take a handle too (1002, 1003).
  EXPECT_EQ(requests().size(), 1002u);
  EXPECT_EQ(bridge().requestId(1001), key(500));
  EXPECT_EQ(bridge().requestId(1004), Zel::String8("new"));
  EXPECT_EQ(bridge().requestIdCount(), 999u);
}

// The next free handle is the first one after the last given out, going
// round after 65535 to 0, that no request waits on; also when the waiting
// ones fill whole stretches of the handle space or all of it but one.
TEST_F(ClearSmTest, TheNextFreeHandleIsTheFirstNotWaitingAfterTheLastGivenOut) {
  struct Case {
    char const* name;
    std::vector<std::pair<U32, U32>> waiting;  // first and last handle of each run
    U16 last;
    std::optional<U16> next;
  };
  std::vector<Case> const cases{
      {"none waiting", {}, 7, 8},
      {"a run over many words", {{100, 5000}}, 99, 5001},
      {"a run over the wrap", {{65472, 65535}, {0, 10}}, 65471, 11},
      {"free ones only before the last", {{64, 65535}}, 100, 0},
      {"one free far behind", {{0, 4241}, {4243, 65535}}, 4243, 4242},
      {"only the last one given out is free", {{0, 4241}, {4243, 65535}}, 4242, 4242},
      {"every one", {{0, 65535}}, 300, std::nullopt},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto const& run : c.waiting)
      for (U32 h = run.first; h <= run.second; ++h) bridge().requestIdIs(U16(h), Zel::String8("w"));
    bridge().dgetRequestIdIs(c.last);
    EXPECT_EQ(bridge().dgetRequestIdNextFree(), c.next);
    EXPECT_EQ(bridge().dgetRequestId(), c.next ? *c.next : c.last);
    bridge().requestIdDelAll();
  }
  // Freed again, a handle is found again.
  bridge().requestIdIs(5, Zel::String8("w"));
  bridge().requestIdDel(5);
  bridge().dgetRequestIdIs(4);
  EXPECT_EQ(bridge().dgetRequestIdNextFree(), std::optional<U16>(5));
}

// An instance the configuration state machine does not reach (unknown, or
// its relay gone) sends nothing and keeps no handle: no answer will come.
TEST_F(ClearSmTest, UnreachableInstanceSendsNothing) {
  req->clearRequestIs(Zel::String8("a"), request(9, 0));
  world.allVrfVumStatusLocal->vrf(L3::VrfName("red"))->enabledIs(false);
  req->clearRequestIs(Zel::String8("b"), request(2, 0));
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(bridge().requestIdCount(), 0u);
  EXPECT_EQ(resp->clearResponseCount(), 0u);
  EXPECT_EQ(withPrefix(7, kRequest),
            (std::vector<std::string>{std::string(kRequest) + " no reachable instance '9', handle 1 not sent",
                                      std::string(kRequest) + " no reachable instance '2', handle 2 not sent"}));
}

TEST_F(ClearSmTest, RefusedRequestKeepsNoHandle) {
  Rib::Engine::instance().refuseRequestsIs(true);
  req->clearRequestIs(Zel::String8("a"), request(1, 0));
  req->clearRequestIs(Zel::String8("b"), request(2, 0));
  EXPECT_EQ(requests(), (std::vector<std::string>{"dget 60 handle=1 {1=1 3=1} refused",
                                                  "dget-relay red 60 handle=2 {1=2 3=1} refused"}));
  EXPECT_EQ(bridge().requestIdCount(), 0u);
  EXPECT_EQ(withPrefix(0, kRequest),
            (std::vector<std::string>{
                std::string(kRequest) + " engine refused the request for instance '1' in VRF default, handle 1",
                std::string(kRequest) + " engine refused the request for instance '2' in VRF red, handle 2"}));
  EXPECT_EQ(resp->clearResponseCount(), 0u);
}

// Answers that cannot be matched to a request of the bridge write nothing
// and are traced.
TEST_F(ClearSmTest, UnmatchedAnswersWriteNothing) {
  req->clearRequestIs(Zel::String8("a"), request(1, 0));
  vum_value_tag_array_t* none = nullptr;
  // A part that is not the last and carries no list: nothing written, handle kept.
  EXPECT_EQ(Korvel::ospfClearCallback(fwk_task, 1, none, none, 0, 0), 0);
  EXPECT_TRUE(bridge().requestIdHas(1));
  EXPECT_EQ(resp->clearResponseCount(), 0u);
  // A handle never given out.
  Rib::PlainList first({{1, "2"}, {1, "null"}}), second({{1, "4"}});
  EXPECT_EQ(Korvel::ospfClearCallback(fwk_task, 9, none, second.get(), 0, 1), 0);
  EXPECT_EQ(resp->clearResponseCount(), 0u);
  // A second answer for the same handle finds no request any more.
  EXPECT_EQ(Korvel::ospfClearCallback(fwk_task, 1, none, first.get(), 0, 0), 0);
  EXPECT_EQ(Korvel::ospfClearCallback(fwk_task, 1, none, second.get(), 0, 1), 0);
  EXPECT_EQ(Korvel::ospfClearCallback(fwk_task, 1, none, none, 0, 1), 0);
  EXPECT_EQ(resp->clearResponseKeys(), std::vector<Zel::String8>{Zel::String8("a")});
  EXPECT_EQ(resp->clearResponse(Zel::String8("a")), (ClearResponse{true, 2}));
  EXPECT_EQ(withPrefix(0, kCallback), (std::vector<std::string>{
                                          std::string(kCallback) + " dropped answer, handle 9 not recorded",
                                          std::string(kCallback) + " count without a value, handle 1",
                                          std::string(kCallback) + " dropped answer, handle 1 not recorded",
                                          std::string(kCallback) + " dropped answer, handle 1 not recorded",
                                      }));
}

// The last part of an answer without a value list ends its request as an
// empty list would: a response without a count, and the handle released.
TEST_F(ClearSmTest, ALastAnswerWithoutValuesEndsItsRequest) {
  req->clearRequestIs(Zel::String8("a"), request(1, 0));
  vum_value_tag_array_t* none = nullptr;
  EXPECT_EQ(Korvel::ospfClearCallback(fwk_task, 1, none, none, 0, 1), 0);
  EXPECT_EQ(resp->clearResponse(Zel::String8("a")), (ClearResponse{false, 0}));
  EXPECT_FALSE(bridge().requestIdHas(1));
  Rib::PlainList late({{1, "4"}});
  EXPECT_EQ(Korvel::ospfClearCallback(fwk_task, 1, none, late.get(), 0, 1), 0);
  EXPECT_EQ(resp->clearResponse(Zel::String8("a")), (ClearResponse{false, 0}));
}

// Once the client removed, cancelled or changed a request, a late answer to
// it is dropped: no response reappears for what the client no longer asks.
TEST_F(ClearSmTest, AnswersToRequestsTheClientNoLongerAsksAreDropped) {
  struct Case {
    char const* name;
    std::function<void(Zel::String8 const&)> change;
    bool responseAfterwards;  // the changed request's own answer
  };
  std::vector<Case> const cases{
      {"removed", [&](Zel::String8 const& k) { req->clearRequestDel(k); }, false},
      {"cancelled", [&](Zel::String8 const& k) { req->clearRequestIs(k, request(1, 3)); }, false},
      {"changed", [&](Zel::String8 const& k) { req->clearRequestIs(k, request(1, 1)); }, true},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    Zel::String8 key(c.name);
    req->clearRequestIs(key, request(1, 0));
    U16 asked = bridge().dgetRequestId();
    c.change(key);
    traces.clear();
    EXPECT_TRUE(answer(asked, {{1, "3"}}));
    EXPECT_FALSE(resp->clearResponseHas(key));
    EXPECT_EQ(withPrefix(0, kCallback), (std::vector<std::string>{std::string(kCallback) + " dropped answer, handle " +
                                                                  std::to_string(asked) + " not recorded"}));
    if (c.responseAfterwards) {
      EXPECT_TRUE(answer(bridge().dgetRequestId(), {{1, "6"}}));
      EXPECT_EQ(resp->clearResponse(key), (ClearResponse{true, 6}));
    }
  }
  EXPECT_EQ(bridge().requestIdCount(), 0u);
}

// Handles are unique in the process: a later bridge goes on after the last
// handle an earlier one gave out, so an answer meant for the earlier bridge
// finds no request of the later one. With no bridge at all it is dropped.
TEST_F(ClearSmTest, AnswerAfterTheBridgeWentGoesToTheBridgeHeldThen) {
  req->clearRequestIs(Zel::String8("a"), request(1, 0));
  req->clearRequestIs(Zel::String8("b"), request(1, 0));
  root->clearResponseNodeIs(nullptr);
  ASSERT_FALSE(root->clearSm());
  EXPECT_TRUE(answer(1, {{1, "3"}}));
  EXPECT_EQ(resp->clearResponseCount(), 0u);

  req->clearRequestIs(Zel::String8("x"), request(1, 0));  // nobody listens
  root->clearResponseNodeIs(resp);
  EXPECT_EQ(req->clearRequestCount(), 0u);  // the new bridge starts empty
  req->clearRequestIs(Zel::String8("c"), request(1, 1));
  EXPECT_EQ(requests().back(), "dget 60 handle=3 {1=1 2=1}");
  traces.clear();
  EXPECT_TRUE(answer(2, {{1, "7"}}));  // the earlier bridge's request b
  EXPECT_EQ(resp->clearResponseCount(), 0u);
  EXPECT_EQ(withPrefix(0, kCallback),
            (std::vector<std::string>{std::string(kCallback) + " dropped answer, handle 2 not recorded"}));
  EXPECT_TRUE(answer(3, {{1, "8"}}));
  EXPECT_EQ(resp->clearResponse(Zel::String8("c")), (ClearResponse{true, 8}));

  req->clearRequestIs(Zel::String8("d"), request(1, 1));
  EXPECT_EQ(requests().back(), "dget 60 handle=4 {1=1 2=1}");
  Korvel::ospfRoot = nullptr;  // no root at all: dropped too
  EXPECT_TRUE(answer(4, {{1, "9"}}));
  Korvel::ospfRoot = root;
  EXPECT_FALSE(resp->clearResponseHas(Zel::String8("d")));
}

}  // namespace
