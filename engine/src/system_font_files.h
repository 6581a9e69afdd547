#pragma once

#include <QString>

// Has the system's own list of installed fonts read again, where it keeps one; false when that
// fails.
bool rescanSystemFonts();

// The file of an installed font (the application font's, where the system can tell it); empty
// when none is found.
QString installedFontFile();
