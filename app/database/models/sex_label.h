#pragma once

#include <QString>

// The label under which a stored sex code is shown everywhere: "Male" for "m", "Female" for
// "f", "Unknown" for "u" and for any code this application never writes.
QString sexLabel(const QString &code);
