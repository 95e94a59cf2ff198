// The expectations: a failed one is reported with file:line and the run
// goes on. (expect exception is the runner's: it needs the previous step.)
#pragma once
#include "Context.h"

namespace Host {

void expectJournal(Context& ctx, Step const& s);
void expectJournalHas(Context& ctx, Step const& s);
void expectEngine(Context& ctx, Step const& s);
void expectEngineHas(Context& ctx, Step const& s);
void expectEngineLacks(Context& ctx, Step const& s);
void expectTrace(Context& ctx, Step const& s);
void expectLog(Context& ctx, Step const& s);
void expectValue(Context& ctx, Step const& s);

// An expected line of a block, as it may be shown, and where it stands.
struct WantedLine {
  int line;
  std::string text;
};
// A short line diff: "FILE:LINE: - " for expected lines missing, "+ " for
// lines got.
std::string lineDiff(Context const& ctx, std::vector<WantedLine> const& want, std::vector<std::string> const& got);

}  // namespace Host
