// The names of the types this library defines, in a section the framework
// reads to find the library of a type.
namespace Korvel {
namespace {
__attribute__((section(".zel.type"), used)) const char zelTypeNames[] =
    "Korvel::Root\0"
    "Korvel::OspfClearSm\0"
    "Korvel::OspfNotifiee\0"
    "Korvel::OspfConfigSm\0"
    "Korvel::OspfMaxLsaSmCreator\0"
    "Korvel::OspfMaxLsaSm\0"
    "Korvel::OspfConfigSm::ZelLdpIntfConfig\0"
    "Korvel::OspfConfigSm::ZelIntfConfig\0"
    "Korvel::OspfConfigSm::ZelInstanceConfig";
}  // namespace
}  // namespace Korvel
