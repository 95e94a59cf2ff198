#include "Expect.h"
#include "Path.h"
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
std::vector<std::string> journalSince(Context& ctx) {
  auto& engine = Rib::Engine::instance();
  auto const& lines = engine.lines();
  size_t from = std::min(ctx.journalCursor, lines.size());
  std::vector<std::string> got(lines.begin() + long(from), lines.end());
  engine.linesForget();
  ctx.journalCursor = 0;
  return got;
}

}  // namespace

void expectJournal(Context& ctx, Step const& s) {
  auto got = journalSince(ctx);
  if (got != s.block) ctx.failure(s.line, "expected journal differs (- expected, + got):" + lineDiff(s.block, got));
}

void expectJournalHas(Context& ctx, Step const& s) {
  auto got = journalSince(ctx);
  size_t j = 0;
  for (auto const& want : s.block) {
    while (j < got.size() && got[j] != want) ++j;
    if (j == got.size()) {
      std::string text = "expected journal line not written (in this order): " + want + "\n    journal since the previous journal expectation:";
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
  auto got = Rib::Engine::instance().stateLines();
  if (got != s.block) ctx.failure(s.line, "expected engine configuration differs (- expected, + got):" + lineDiff(s.block, got));
}

// The records up to a match can match no later expectation.
void expectTrace(Context& ctx, Step const& s) {
  for (size_t i = ctx.traceCursor; i < ctx.traces.size(); ++i) {
    if (ctx.traces[i].text == s.text) {
      ctx.traces.erase(ctx.traces.begin(), ctx.traces.begin() + long(i + 1));
      ctx.traceCursor = 0;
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
  bool secret = pl.attr && isSecretAttr(*pl.attr);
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
  if (want == "absent") {
    if (present) ctx.failure(s.line, "expected " + pl.text + " absent, got " + gotShown);
    return;
  }
  bool objectValued = !pl.attr || pl.attr->kind == Zel::AttrKind::Ref || pl.attr->kind == Zel::AttrKind::Coll;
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
    if (!ok) ctx.failure(s.line, "expected " + pl.text + " " + want + ", got " + gotShown);
    return;
  }
  if (!present) {
    ctx.failure(s.line, "expected " + pl.text + " " + (secret ? kMasked : want) + ", got " + gotShown);
    return;
  }
  std::string norm;
  try {
    norm = normalized(ctx, pl, want);
  } catch (Zel::ParseError const& e) {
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
