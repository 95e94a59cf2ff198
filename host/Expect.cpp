#include "Expect.h"
#include <algorithm>
#include "EngineView.h"
#include "LineForms.h"
#include "Path.h"
#include "StartupHint.h"
#include "Suggest.h"
#include "Values.h"
#include "rib/Engine.h"
#include "rib/Keys.h"

namespace Host {

namespace {

// "FILE:LINE: ", so that a block names each failing line of it by its own
// number; the lines that go with it are put under its text.
std::string lineAt(Context const& ctx, int line) { return ctx.file() + ":" + std::to_string(line) + ": "; }

}  // namespace

std::string lineDiff(Context const& ctx, std::vector<WantedLine> const& want, std::vector<std::string> const& got) {
  size_t n = want.size(), m = got.size();
  // Each line of the diff: its kind (' ', '-', '+') and where it stands.
  struct Row {
    char kind;
    size_t at;
  };
  std::vector<Row> out;
  if (n * m <= 4000000) {
    // Longest common subsequence, then a walk that prints the differences.
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
      for (size_t j = m; j-- > 0;)
        lcs[i][j] = want[i].text == got[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && want[i].text == got[j]) { out.push_back(Row{' ', i}); ++i; ++j; }
      else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) out.push_back(Row{'+', j++});
      else out.push_back(Row{'-', i++});
    }
  } else {
    for (size_t i = 0; i < n; ++i) out.push_back(Row{'-', i});
    for (size_t j = 0; j < m; ++j) out.push_back(Row{'+', j});
  }
  std::string pad(lineAt(ctx, want.empty() ? 0 : want.back().line).size(), ' ');
  // Keep the changed lines and one line of context around each.
  std::string text;
  size_t shown = 0, limit = 40;
  bool gap = false;
  for (size_t k = 0; k < out.size(); ++k) {
    bool near = false;
    for (size_t d = (k ? k - 1 : 0); d <= k + 1 && d < out.size(); ++d) near = near || out[d].kind != ' ';
    if (!near) { gap = true; continue; }
    if (gap && shown) text += "\n" + pad + "...";
    gap = false;
    if (shown++ == limit) { text += "\n" + pad + "... (more differences)"; break; }
    Row const& r = out[k];
    if (r.kind == '-') text += "\n" + lineAt(ctx, want[r.at].line) + "- " + want[r.at].text;
    else text += "\n" + pad + r.kind + " " + (r.kind == '+' ? got[r.at] : want[r.at].text);
  }
  return text;
}

namespace {

// The lines are taken: no later expectation asks for them.
std::vector<std::string> journalSince() {
  auto& engine = Rib::Engine::instance();
  std::vector<std::string> got = engine.lines();
  engine.linesForget();
  return got;
}

// An expected journal line as it may be printed: the values the engine
// holds secret for that operation read "***", as the journal prints them,
// whatever text the expectation gives.
std::string shownJournalLine(JournalLine const& want, std::vector<std::string> const& got) {
  std::string out = want.masked();
  if (out != want.text && std::find(got.begin(), got.end(), out) != got.end()) out += "   (the journal shows keys as \"***\")";
  return out;
}

// Tags as a list: "17", "17 and 18", "4, 17 and 18".
std::string tagList(std::vector<U32> const& tags) {
  std::vector<std::string> words;
  for (U32 t : tags) words.push_back(std::to_string(t));
  return spokenList(words, "and");
}

// What marks an expected line that differs from the object at its path:
// the tags whose values differ, those the object lacks, and for a whole
// line those it lacks.
std::string differences(Comparison const& c) {
  std::vector<std::string> parts;
  if (!c.differ.empty()) parts.push_back("differs at " + tagList(c.differ));
  if (!c.absent.empty()) parts.push_back("the object has no " + tagList(c.absent));
  if (!c.unwritten.empty()) parts.push_back("the line lacks " + tagList(c.unwritten));
  else if (c.otherTags && parts.empty()) parts.push_back("its tags stand in another order than the object's");
  std::string out;
  for (auto const& p : parts) out += (out.empty() ? "   (" : "; ") + p;
  return out.empty() ? out : out + ")";
}

// An expected engine line as shown in a failure, with what differs from the
// object o at its path marked; keyNote says so where only a key's text
// differs.
std::string shownEngineLine(EngineLine const& e, Rib::Engine::Object const* o, bool keyNote) {
  std::string shown = shownLine(e, o);
  if (!o) return shown;
  Comparison c = compare(e, *o);
  if (c.same) return shown;
  return shown + (c.keyDiffers && keyNote ? "   (a key's text differs)" : differences(c));
}

// What a block writes where a key's text goes is given to the context's
// masking before anything of the block is printed.
// Only a text can be a key's: a number, a flag, an address, or the scalar
// that stands for no key or a reset, is masked where it stands and nowhere
// else.
void keyTextGiven(Context& ctx, Rib::Engine::Value const& v) {
  using V = Rib::Engine::Value;
  bool engineForm = v.str.rfind("scalar(", 0) == 0 || v.str == "reset";
  if (v.kind == V::Str) ctx.keyTextsGiven(Zel::quoted(v.str), true);
  else if (v.kind == V::Text && !Rib::plainValue(v) && !engineForm) ctx.keyTextsGiven(v.str, true);
}

void keyTextsGiven(Context& ctx, Step const& s) {
  for (auto const& j : s.journal)
    for (auto const& t : j.keyTexts()) keyTextGiven(ctx, Rib::readValue(t));
  for (auto const& e : s.engine) {
    if (!Rib::keyPath(e.path)) continue;
    for (auto const& tv : e.values)
      if (tv.first == Rib::kKeyTextTag) keyTextGiven(ctx, tv.second);
  }
}

// An engine block: its key texts given, its paths' key kinds checked.
void checkBlockKeys(Context& ctx, Step const& s) {
  keyTextsGiven(ctx, s);
  for (auto const& e : s.engine) checkKeyKinds(e.path, e.line);
}

}  // namespace

void expectJournal(Context& ctx, Step const& s) {
  keyTextsGiven(ctx, s);
  auto got = journalSince();
  bool same = got.size() == s.journal.size();
  for (size_t i = 0; same && i < got.size(); ++i) same = got[i] == s.journal[i].text;
  if (same) return;
  std::vector<WantedLine> want;
  for (auto const& w : s.journal)
    want.push_back(WantedLine{w.line, std::find(got.begin(), got.end(), w.text) != got.end() ? w.text : shownJournalLine(w, got)});
  ctx.failure(s.line, "expected journal differs (- expected, + got):" + lineDiff(ctx, want, got));
}

void expectJournalHas(Context& ctx, Step const& s) {
  keyTextsGiven(ctx, s);
  auto got = journalSince();
  size_t j = 0;
  for (auto const& want : s.journal) {
    while (j < got.size() && got[j] != want.text) ++j;
    if (j == got.size()) {
      std::string shown = shownJournalLine(want, got);
      std::string pad(lineAt(ctx, want.line).size(), ' ');
      std::string text = "expected journal line not written (in this order): " + shown + "\n" +
                         lineAt(ctx, want.line) + "- " + shown + "\n" + pad + "journal since the previous journal expectation:";
      if (got.empty()) text += "\n" + pad + "(none)";
      for (size_t k = 0; k < got.size() && k < 40; ++k) text += "\n" + pad + got[k];
      if (got.size() > 40) text += "\n" + pad + "...";
      ctx.failure(s.line, text);
      return;
    }
    ++j;
  }
}

void expectEngine(Context& ctx, Step const& s) {
  checkBlockKeys(ctx, s);
  auto objects = engineObjects();
  bool same = objects.size() == s.engine.size();
  for (size_t i = 0; same && i < s.engine.size(); ++i)
    same = samePath(s.engine[i].path, *objects[i].path) && compare(s.engine[i], objects[i]).same;
  if (same) return;
  std::vector<WantedLine> want;
  for (auto const& e : s.engine) want.push_back(WantedLine{e.line, shownEngineLine(e, objectAt(e, objects), true)});
  std::vector<std::string> got;
  for (auto const& o : objects) got.push_back(o.line());
  ctx.failure(s.line, "expected engine configuration differs (- expected, + got):" + lineDiff(ctx, want, got));
}

void expectEngineHas(Context& ctx, Step const& s) {
  checkBlockKeys(ctx, s);
  auto objects = engineObjects();
  std::string text;
  for (auto const& e : s.engine) {
    Rib::Engine::Object const* o = objectAt(e, objects);
    Comparison const c = o ? compare(e, *o) : Comparison{};
    if (o && c.same) continue;
    std::string pad(lineAt(ctx, e.line).size(), ' ');
    text += "\n" + lineAt(ctx, e.line) + "- " + shownEngineLine(e, o, false);
    if (!o) {
      text += "\n" + pad + "  (no object at " + Rib::shownPath(e.path) + ")";
      continue;
    }
    text += "\n" + pad + "+ " + o->line() + (c.keyDiffers ? "   (a key's text differs)" : "");
  }
  if (!text.empty()) ctx.failure(s.line, "expected engine objects missing (- expected, + the engine's object at that path):" + text);
}

void expectEngineLacks(Context& ctx, Step const& s) {
  checkBlockKeys(ctx, s);
  auto objects = engineObjects();
  std::string text;
  for (auto const& e : s.engine) {
    std::string pad(lineAt(ctx, e.line).size(), ' ');
    std::string found;
    for (auto const& o : objects)
      if (underPrefix(o, e.path)) found += "\n" + pad + "+ " + o.line();
    if (!found.empty()) text += "\n" + lineAt(ctx, e.line) + Rib::shownPath(e.path) + ":" + found;
  }
  if (!text.empty()) ctx.failure(s.line, "expected no engine objects at or under these paths (+ the engine's objects there):" + text);
}

// The records up to a match can match no later expectation.
void expectTrace(Context& ctx, Step const& s) {
  // Only the text is compared, not level or function. With traces a, b, c a match on b leaves c; a
  // failed search removes nothing.
  for (size_t i = 0; i < ctx.traces.size(); ++i) {
    if (ctx.traces[i].text == s.text) {
      ctx.traces.erase(ctx.traces.begin(), ctx.traces.begin() + long(i + 1));
      return;
    }
  }
  ctx.failure(s.line, "expected trace " + Zel::quoted(s.text) + ", not emitted since the previous match");
}

void expectLog(Context& ctx, Step const& s) {
  std::vector<U32> args;
  for (size_t i = 1; i < s.words.size(); ++i) {
    try {
      args.push_back(Zel::parsed<U32>(s.words[i]));
    } catch (Zel::ParseError const&) {
      throw ScenarioError{s.line, "bad log argument " + echoed(s.words[i]) + " (log arguments are numbers)"};
    }
  }
  std::string const& name = s.words[0];
  for (size_t i = ctx.logCursor; i < ctx.logs.size(); ++i) {
    if (ctx.logs[i].name == name && ctx.logs[i].args == args) {
      ctx.logCursor = i + 1;
      return;
    }
  }
  std::string want = echoed(name);
  for (U32 a : args) want += " " + std::to_string(a);
  std::string text = "expected log " + want + ", not emitted since the previous match";
  for (size_t i = ctx.logCursor; i < ctx.logs.size(); ++i) {
    if (ctx.logs[i].name != name) continue;
    std::string g = ctx.logs[i].name;
    for (U32 a : ctx.logs[i].args) g += " " + std::to_string(a);
    text += "; got log " + g;
    break;
  }
  ctx.failure(s.line, text);
}

void expectValue(Context& ctx, Step const& s) {
  std::string const& path = s.words[0];
  std::string const& want = s.words[1];
  Place pl = resolve(ctx, path, s.line);
  // Secrecy follows the attribute the path is declared to end at, so that
  // an absent entity on the way cannot make a key printable.
  Zel::AttrInfo const* declared = pl.attr ? pl.attr : pl.declaredAttr;
  bool secret = declared ? isSecretAttr(*declared) : pl.missing && pl.keyNamed;
  if (pl.attr && pl.attr->kind == Zel::AttrKind::Op) throw ScenarioError{s.line, pl.text + " is an operation"};
  // A whole collection: only "absent" (empty) can be expected of it.
  if (pl.attr && !pl.hasKey && !pl.missing &&
      (pl.attr->kind == Zel::AttrKind::Coll || pl.attr->kind == Zel::AttrKind::Map)) {
    if (want != "absent") throw ScenarioError{s.line, pl.text + " is a collection: name an entry with [KEY]"};
    if (!pl.attr->keys) throw ScenarioError{s.line, pl.text + " cannot be read"};
    size_t n = pl.attr->keys(*pl.owner).size();
    if (n) ctx.failure(s.line, "expected " + pl.text + " absent, got " + std::to_string(n) + " entries");
    return;
  }
  if (want != "absent") ctx.keyTextsGiven(want, secret);
  bool present = false;
  std::string got = valueAt(ctx, pl, s.line, present);
  std::string gotShown = pl.missing ? "absent (no entity at " + pl.missingAt + ")" : (secret && present ? kMasked : got);
  gotShown += startupHint(ctx, pl);
  // A wanted value that gives a key's text by a field's name is not shown
  // either, whatever the path ends at.
  bool wantSecret = secret || namesKey(want);
  std::string wantShown = wantSecret ? kMasked : want;
  if (want == "absent") {
    if (present) ctx.failure(s.line, "expected " + pl.text + " absent, got " + gotShown);
    return;
  }
  bool objectValued = declared ? declared->kind == Zel::AttrKind::Ref || declared->kind == Zel::AttrKind::Coll : true;
  if (objectValued) {
    Zel::Ptr<Zel::PtrInterface> held;
    if (present) {
      held = !pl.attr ? pl.object
             : pl.attr->kind == Zel::AttrKind::Ref ? pl.attr->getRef(*pl.owner)
                                                    : pl.attr->getEntry(*pl.owner, pl.key);
    }
    bool ok;
    if (want == "none") ok = !held && !pl.missing;
    else if (want[0] == '@') ok = held && held == resolveObject(ctx, want.substr(1), s.line);
    else ok = held && held->fwkType() && held->fwkType()->name == want;
    if (!ok) ctx.failure(s.line, "expected " + pl.text + " " + wantShown + ", got " + gotShown);
    return;
  }
  if (!present) {
    ctx.failure(s.line, "expected " + pl.text + " " + wantShown + ", got " + gotShown);
    return;
  }
  // "***" at a key: a key is there (its text not empty), whatever its text.
  // Elsewhere "***" is a value like any other.
  if (secret && want == kMasked) {
    if (got == "\"\"") ctx.failure(s.line, "expected " + pl.text + " " + kMasked + " (a key), got \"\" (no key)");
    return;
  }
  std::string norm;
  try {
    norm = normalized(ctx, pl, want);
  } catch (Zel::ParseError const& e) {
    if (wantSecret) throw ScenarioError{s.line, "bad value for " + pl.attr->name};
    throw ScenarioError{s.line, "bad value for " + pl.attr->name + ": " + e.what()};
  } catch (Zel::RangeException const& e) {
    // Refused by the value's own type: no value of it can be expected.
    if (wantSecret) throw ScenarioError{s.line, "bad value for " + pl.attr->name};
    throw ScenarioError{s.line, "bad value for " + pl.attr->name + ": " + e.what()};
  } catch (std::exception const&) {
    norm = want;
  }
  // Values print as text that reads back as the very value (a decimal as
  // its shortest such text), so equal texts are equal values.
  if (norm == got) return;
  if (secret) ctx.failure(s.line, pl.text + " differs from the expected value (an authentication key: neither is shown)");
  else ctx.failure(s.line, "expected " + pl.text + " " + wantShown + ", got " + got);
}

}  // namespace Host
