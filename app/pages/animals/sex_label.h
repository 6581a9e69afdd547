#pragma once

#include <QString>

// The label of a stored sex code: "Male" for "m", "Female" for "f", "Unknown" for "u" and for
// any code this application never writes.
QString sexLabel(const QString &code);
