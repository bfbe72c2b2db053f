#pragma once
// The enumeration names now live in foundation/ (the data readers there use them too); this header
// stays for the files that include it from here.
#include "foundation/EnumInfo.h"
