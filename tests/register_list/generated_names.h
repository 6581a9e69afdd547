#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Names drawn from a fixed seed out of short pieces of one script, so that many share a long
// beginning, differ only in case, or repeat in full, as the names of a register do.
QList<QString> generatedNames(QStringView script, int count, quint32 seed);
