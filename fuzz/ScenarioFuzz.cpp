// The scenario reader on arbitrary text: it either returns steps or refuses
// the text with a ScenarioError; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>
#include "host/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
  std::string text(reinterpret_cast<char const*>(data), size);
  try {
    Host::parseScenario(text);
  } catch (Host::ScenarioError const&) {
  }
  return 0;
}
