// Type descriptions through which the agent creates the root, mounts its
// inputs and invokes operations by name.
#pragma once
#include "zel/Reflect.h"

namespace Korvel {

Zel::TypeInfo const* rootTypeInfo();
Zel::TypeInfo const* ospfNotifieeTypeInfo();
Zel::TypeInfo const* ospfMaxLsaSmCreatorTypeInfo();
Zel::TypeInfo const* ospfMaxLsaSmTypeInfo();
Zel::TypeInfo const* ospfClearSmTypeInfo();

}  // namespace Korvel
