// The names of the types this library defines, in the library file's own
// section, so that the agent can tell which library defines a type
// without loading it.
namespace {
__attribute__((section(".zel.type"), used)) char const kTypeNames[] =
    "Korvel::Root\0"
    "Korvel::OspfClearSm\0"
    "Korvel::OspfNotifiee\0"
    "Korvel::OspfConfigSm\0"
    "Korvel::OspfMaxLsaSmCreator\0"
    "Korvel::OspfMaxLsaSm\0"
    "Korvel::OspfConfigSm::ZelLdpIntfConfig\0"
    "Korvel::OspfConfigSm::ZelIntfConfig\0"
    "Korvel::OspfConfigSm::ZelInstanceConfig\0";
}  // namespace
