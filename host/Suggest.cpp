#include "Suggest.h"
#include <algorithm>
#include <cctype>
#include "zel/EditDistance.h"

namespace Host {

namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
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
    size_t d = std::min(Zel::editDistance(w, l), Zel::editDistance(lower(tail(word)), lower(tail(c))) + 1);
    // A name the word holds, or starts like with one slip ("helo" for
    // helloInterval): what a reader types when the name is long.
    bool holds = w.size() >= 3 && l.find(w) != std::string::npos;
    holds = holds || (w.size() >= 4 && w.size() < l.size() && Zel::editDistance(w, l.substr(0, w.size())) <= 1);
    size_t limit = std::max<size_t>(2, std::min(w.size(), l.size()) / 3);
    if (d <= limit || holds) scored.emplace_back(holds ? std::min(d, size_t(1)) : d, c);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](auto const& a, auto const& b) { return a.first < b.first; });
  std::string out;
  for (size_t i = 0; i < scored.size() && i < 3; ++i) out += (i ? ", " : "; nearest: ") + scored[i].second;
  return out;
}

std::string spokenList(std::vector<std::string> const& words, char const* last) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i)
    out += (i == 0 ? "" : i + 1 == words.size() ? std::string(" ") + last + " " : ", ") + words[i];
  return out;
}

}  // namespace Host
