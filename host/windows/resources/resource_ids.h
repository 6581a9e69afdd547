#pragma once

// Shared by the resource script and the code; plain macros, as the resource compiler needs.
#define IDI_APP_ICON 101
