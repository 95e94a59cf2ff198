#include "Expect.h"
#include <algorithm>
#include "EngineView.h"
#include "LineForms.h"
#include "Path.h"
#include "StartupHint.h"
#include "Values.h"
#include "rib/Engine.h"

namespace Host {

std::string lineDiff(std::vector<std::string> const& want, std::vector<std::string> const& got) {
  size_t n = want.size(), m = got.size();
  std::vector<std::string> out;
  if (n * m <= 4000000) {
    // Longest common subsequence, then a walk that prints the differences.
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
      for (size_t j = m; j-- > 0;)
        lcs[i][j] = want[i] == got[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && want[i] == got[j]) { out.push_back("  " + want[i]); ++i; ++j; }
      else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) out.push_back("+ " + got[j++]);
      else out.push_back("- " + want[i++]);
    }
  } else {
    for (auto const& w : want) out.push_back("- " + w);
    for (auto const& g : got) out.push_back("+ " + g);
  }
  // Keep the changed lines and one line of context around each.
  std::string text;
  size_t shown = 0, limit = 40;
  bool gap = false;
  for (size_t k = 0; k < out.size(); ++k) {
    bool near = false;
    for (size_t d = (k ? k - 1 : 0); d <= k + 1 && d < out.size(); ++d) near = near || out[d][0] != ' ';
    if (!near) { gap = true; continue; }
    if (gap && shown) text += "\n    ...";
    gap = false;
    if (shown++ == limit) { text += "\n    ... (more differences)"; break; }
    text += "\n    " + out[k];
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
std::string shownJournalLine(std::string const& want, std::vector<std::string> const& got) {
  auto& engine = Rib::Engine::instance();
  std::string out = journalLineMasked(want, [&](std::string const& op, U32 tag) { return engine.isSecret(op, tag); });
  if (out != want && std::find(got.begin(), got.end(), out) != got.end()) out += "   (the journal shows keys as \"***\")";
  return out;
}

std::vector<std::string> shownJournal(std::vector<std::string> const& want, std::vector<std::string> const& got) {
  std::vector<std::string> out;
  for (auto const& w : want) out.push_back(std::find(got.begin(), got.end(), w) != got.end() ? w : shownJournalLine(w, got));
  return out;
}

}  // namespace

void expectJournal(Context& ctx, Step const& s) {
  auto got = journalSince();
  if (got != s.block)
    ctx.failure(s.line, "expected journal differs (- expected, + got):" + lineDiff(shownJournal(s.block, got), got));
}

void expectJournalHas(Context& ctx, Step const& s) {
  auto got = journalSince();
  size_t j = 0;
  for (auto const& want : s.block) {
    while (j < got.size() && got[j] != want) ++j;
    if (j == got.size()) {
      std::string text = "expected journal line not written (in this order): " + shownJournalLine(want, got) +
                         "\n    journal since the previous journal expectation:";
      if (got.empty()) text += "\n    (none)";
      for (size_t k = 0; k < got.size() && k < 40; ++k) text += "\n    " + got[k];
      if (got.size() > 40) text += "\n    ...";
      ctx.failure(s.line, text);
      return;
    }
    ++j;
  }
}

void expectEngine(Context& ctx, Step const& s) {
  auto objects = engineObjects();
  bool same = objects.size() == s.block.size();
  std::vector<std::string> want, got;
  for (size_t i = 0; i < s.block.size(); ++i) {
    bool ok = i < objects.size() && matches(s.block[i], objects[i]);
    same = same && ok;
    std::string shown = shownExpected(s.block[i], objects);
    // A line that reads like an object but differs in a key's text.
    if (!ok)
      for (auto const& o : objects)
        if (matchesShown(shown, o) && !matches(s.block[i], o)) shown += "   (a key's text differs)";
    want.push_back(shown);
  }
  if (same) return;
  for (auto const& o : objects) got.push_back(o.shown);
  ctx.failure(s.line, "expected engine configuration differs (- expected, + got):" + lineDiff(want, got));
}

void expectEngineHas(Context& ctx, Step const& s) {
  auto objects = engineObjects();
  std::string text;
  for (auto const& e : s.block) {
    bool found = false;
    for (auto const& o : objects) found = found || matches(e, o);
    if (found) continue;
    std::string shown = shownExpected(e, objects);
    text += "\n    - " + shown;
    std::string path = splitStateLine(e).path;
    bool samePath = false;
    for (auto const& o : objects) {
      if (o.real.path != path) continue;
      samePath = true;
      text += "\n    + " + o.shown + (matchesShown(shown, o) ? "   (a key's text differs)" : "");
    }
    if (!samePath) text += "\n      (no object at " + path + ")";
  }
  if (!text.empty()) ctx.failure(s.line, "expected engine objects missing (- expected, + the engine's object at that path):" + text);
}

void expectEngineLacks(Context& ctx, Step const& s) {
  auto objects = engineObjects();
  std::string text;
  for (auto const& path : s.block) {
    std::string found;
    for (auto const& o : objects)
      if (underPrefix(o, path)) found += "\n    + " + o.shown;
    if (!found.empty()) text += "\n    " + path + ":" + found;
  }
  if (!text.empty()) ctx.failure(s.line, "expected no engine objects at or under these paths (+ the engine's objects there):" + text);
}

// The records up to a match can match no later expectation.
void expectTrace(Context& ctx, Step const& s) {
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
      throw ScenarioError{s.line, "bad log argument " + s.words[i] + " (log arguments are numbers)"};
    }
  }
  std::string const& name = s.words[0];
  for (size_t i = ctx.logCursor; i < ctx.logs.size(); ++i) {
    if (ctx.logs[i].name == name && ctx.logs[i].args == args) {
      ctx.logCursor = i + 1;
      return;
    }
  }
  std::string want = name;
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
  bool secret = declared ? isSecretAttr(*declared) : pl.missing && isSecretName(pl.lastName);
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
  bool present = false;
  std::string got = valueAt(ctx, pl, s.line, present);
  std::string gotShown = pl.missing ? "absent (no entity at " + pl.missingAt + ")" : (secret && present ? kMasked : got);
  gotShown += startupHint(ctx, pl);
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
    if (!ok) ctx.failure(s.line, "expected " + pl.text + " " + (secret ? kMasked : want) + ", got " + gotShown);
    return;
  }
  if (!present) {
    ctx.failure(s.line, "expected " + pl.text + " " + (secret ? kMasked : want) + ", got " + gotShown);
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
    if (secret) throw ScenarioError{s.line, "bad value for " + pl.attr->name};
    throw ScenarioError{s.line, "bad value for " + pl.attr->name + ": " + e.what()};
  } catch (Zel::RangeException const& e) {
    // Refused by the value's own type: no value of it can be expected.
    if (secret) throw ScenarioError{s.line, "bad value for " + pl.attr->name};
    throw ScenarioError{s.line, "bad value for " + pl.attr->name + ": " + e.what()};
  } catch (std::exception const&) {
    norm = want;
  }
  if (norm == got) return;
  if (secret) ctx.failure(s.line, pl.text + " differs from the expected value (an authentication key: neither is shown)");
  else ctx.failure(s.line, "expected " + pl.text + " " + want + ", got " + got);
}

}  // namespace Host
