// The recording engine behind the management interface: it writes one
// journal line per event, keeps the configuration that commits made, and
// lets the host or a test play the engine's side of queries and callbacks.
#pragma once
#include <functional>
#include <list>
#include <map>
#include <unordered_map>
#include <string>
#include <vector>
#include "rib/Vum.h"

namespace Rib {

class Engine {
 public:
  static Engine& instance();

  // Journal. Lines are kept while keepLines() is on (the default, which
  // tests rely on) and passed to the listener; with neither, no line text
  // is built at all.
  void journal(std::string const& line);
  std::vector<std::string> const& lines() const { return lines_; }
  typedef std::function<void(std::string const&)> Listener;
  void listenerIs(Listener l) { listener_ = std::move(l); }
  void keepLinesIs(bool k) { keepLines_ = k; }
  bool keepLines() const { return keepLines_; }
  // Drops the kept lines (a reader that has seen them needs them no more).
  void linesForget() { lines_.clear(); }
  bool journalWanted() const { return keepLines_ || bool(listener_); }

  // Operations (called by VumOp and VumCommit).
  void execute(VumOp const& op);
  void commitAll();
  void commitOp(VumOp const& op);
  // A committed value as the operation gave it; its text is made when the
  // state is printed.
  struct Value {
    enum Kind : unsigned char { Word, Flag, Ip, Str, Text, Reset } kind = Word;
    // At a key's text (rib/Keys.h): a string prints as "***"; a scalar (the
    // form of "no key") prints as it is.
    bool secret = false;
    U32 word = 0;
    std::string str;  // Str: the string itself; Text: the printed form
    std::string text(bool revealSecrets) const;
  };
  // A committed object: its path, and its values by tag in tag order.
  struct Object {
    std::vector<VumPathElem> const* path;
    std::vector<std::pair<U32, Value>> const* values;
    // Its line, "PATH TAG=VALUE ...", secret values as "***" unless
    // revealSecrets.
    std::string line(bool revealSecrets = false) const;
  };
  // The committed objects, in path-text order; valid until the next commit.
  std::vector<Object> objects() const;
  // Committed configuration: one line per object, in path-text order.
  // Secret values print as "***" unless revealSecrets (for comparison only).
  std::vector<std::string> stateLines(bool revealSecrets = false) const;
  // The kinds of key (bits 1 << VumPathElem::Kind) that the objects made so
  // far have at a path tag: what a path written elsewhere must use there to
  // name any of them. 0 for a tag no object has had.
  unsigned keyKindsAt(U32 tag) const;
  size_t pendingOps() const { return pending_.size(); }

  // Queries.
  struct Request {
    U16 handle;
    U32 id;
    std::string vrf;  // empty for a direct request
    vum_dget_cb_t cb;
  };
  void requestAdd(Request r);
  // While set, data-get requests are journalled with " refused" and not
  // kept: vum_dget returns an error, vum_dget_relay a non-zero result.
  void refuseRequestsIs(bool r) { refuseRequests_ = r; }
  bool refuseRequests() const { return refuseRequests_; }
  Request const* request(U16 handle) const;
  // The waiting requests, in the order they came.
  std::list<Request> const& requests() const { return requests_; }
  // Delivers an answer; false when no request has that handle.
  bool answer(U16 handle, std::vector<std::pair<U32, std::string>> const& path,
              std::vector<std::pair<U32, std::string>> const& values, bool last);

  // Management callbacks by message id; false when none is registered.
  void callbackIs(U32 id, vum_dput_cb_t cb) { callbacks_[id] = cb; }
  bool message(U32 id, std::vector<std::pair<U32, std::string>> const& values);

  void notifieeRecordAdd(EngineNotifieeRecord* r) { records_.push_back(r); }
  size_t notifieeRecords() const { return records_.size(); }
  bool recordLsa(U32 instance, U32 count);
  bool recordRux(U32 instance, U32 mono, U32 grace, bool shutdown);

  void numLsaIs(U32 instance, U32 count) { numLsa_[instance] = count; }
  U32 numLsa(U32 instance) const {
    auto it = numLsa_.find(instance);
    return it == numLsa_.end() ? 0 : it->second;
  }

  // Forgets everything and keeps lines again (tests start each case from a
  // clean engine).
  void reset();

 private:
  // A path as the operation held it when it was executed: a path array only
  // grows, so its first `size` elements stay as they were.
  struct PathRef {
    VumPathElem const* data;
    size_t size;
    PathRef(std::vector<VumPathElem> const& v) : data(v.data()), size(v.size()) {}
    PathRef(VumPathElem const* d, size_t n) : data(d), size(n) {}
    VumPathElem const* begin() const { return data; }
    VumPathElem const* end() const { return data + size; }
  };
  // The values of every pending operation share one list that commits
  // empty and keep, so an operation costs no list of its own.
  typedef std::vector<std::pair<U32, Value>> ValueList;
  struct Pending {
    Zel::Ptr<VumTagArray> path;  // null for the root path
    size_t pathSize;
    bool deletion;
    size_t first, last;  // its values in pendingValues_
    PathRef pathRef() const {
      return path ? PathRef(path->elements().data(), pathSize) : PathRef(nullptr, 0);
    }
  };
  // Paths in element order, so that the objects under a path follow it.
  struct PathLess {
    typedef void is_transparent;
    bool operator()(PathRef a, PathRef b) const;
  };
  // An object's values by tag, in tag order: an object holds a few, so a
  // sorted list beats a tree node per value.
  typedef std::vector<std::pair<U32, Value>> Values;
  static Values::iterator tagAt(Values& o, U32 tag);
  static void valueIs(Values& o, U32 tag, Value&& v);
  static void valueErase(Values& o, U32 tag);
  typedef std::map<std::vector<VumPathElem>, Values, PathLess> State;
  static size_t pathHash(PathRef p);
  State::iterator find(PathRef path, size_t hash);
  State::iterator object(PathRef path);
  Pending snapshot(VumOp const& op);
  void apply(Pending& p);
  void applyPending();

  std::vector<std::string> lines_;
  bool keepLines_ = true;
  Listener listener_;
  std::vector<Pending> pending_;
  ValueList pendingValues_;
  State state_;
  // The objects by path hash: most operations go to an object that exists,
  // and finding it so costs one path comparison instead of a tree descent.
  std::unordered_multimap<size_t, State::iterator> byHash_;
  // Counts the changes that may have removed an object: the objects the
  // path arrays note (VumTagArray) hold only while it is unchanged. A path
  // array's first elements never change, so a note made at a length stays
  // that path's.
  U64 epoch_ = 1;
  std::unordered_map<U32, unsigned> keyKinds_;
  std::list<Request> requests_;
  // The waiting requests by handle, each handle's in the order they came:
  // the max-LSA queries and the clear requests count their handles apart,
  // so one handle can wait twice. Thousands may wait, and each answer finds
  // its request here instead of in the whole list.
  std::multimap<U16, std::list<Request>::iterator> byHandle_;
  bool refuseRequests_ = false;
  std::map<U32, vum_dput_cb_t> callbacks_;
  std::vector<EngineNotifieeRecord*> records_;
  std::map<U32, U32> numLsa_;
};

// A plain value list built from tag/value texts (numbers become U32 words,
// true/false 1/0, quoted text a NUL-terminated string). Keeps the storage.
class PlainList {
 public:
  explicit PlainList(std::vector<std::pair<U32, std::string>> const& values);
  vum_value_tag_array_t* get() { return reinterpret_cast<vum_value_tag_array_t*>(buf_.data()); }

 private:
  std::vector<unsigned char> buf_;
  std::vector<std::unique_ptr<std::string>> strings_;
  std::vector<std::unique_ptr<U32>> words_;
};

}  // namespace Rib
