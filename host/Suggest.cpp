#include "Suggest.h"
#include <algorithm>
#include <cctype>

namespace Host {

namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

size_t distance(std::string const& a, std::string const& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string nearestOf(std::string const& word, std::vector<std::string> const& candidates) {
  std::string w = lower(word);
  // The last part of a qualified name is what a reader misspells most.
  auto tail = [](std::string const& s) {
    size_t p = s.rfind("::");
    return p == std::string::npos ? s : s.substr(p + 2);
  };
  std::vector<std::pair<size_t, std::string>> scored;
  for (auto const& c : candidates) {
    std::string l = lower(c);
    size_t d = std::min(distance(w, l), distance(lower(tail(word)), lower(tail(c))) + 1);
    // A name the word holds, or starts like with one slip ("helo" for
    // helloInterval): what a reader types when the name is long.
    bool holds = w.size() >= 3 && l.find(w) != std::string::npos;
    holds = holds || (w.size() >= 4 && w.size() < l.size() && distance(w, l.substr(0, w.size())) <= 1);
    size_t limit = std::max<size_t>(2, std::min(w.size(), l.size()) / 3);
    if (d <= limit || holds) scored.emplace_back(holds ? std::min(d, size_t(1)) : d, c);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](auto const& a, auto const& b) { return a.first < b.first; });
  std::string out;
  for (size_t i = 0; i < scored.size() && i < 3; ++i) out += (i ? ", " : "; nearest: ") + scored[i].second;
  return out;
}

}  // namespace Host
