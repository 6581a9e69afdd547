#pragma once

// Wine accepts DWM window attributes without applying them, so the only way to see which
// title bar the host chose is to watch the call: this redirects the program's import of
// DwmSetWindowAttribute to a recorder that logs each call and passes it on.
void recordDwmWindowAttributes();
