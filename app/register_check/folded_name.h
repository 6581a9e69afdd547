#pragma once

#include <QString>
#include <QStringView>

// A name as two likely duplicates share it: case folded, accents and other combining marks
// removed after canonical decomposition, and the letters that have no decomposition written as
// their plain forms (ł as l, ø as o, ß as ss), so "Łucja", "lucja" and "ŁÚCJA" fold alike.
QString foldedName(QStringView name);
