#pragma once

#include <QString>
#include <QStringView>

// What a page says of the rows that a read of a whole table left out, so that a damaged register
// never looks whole: "1 breed could not be read and is not listed. First error: …". `noun` and
// `nouns` name one record and several.
QString unreadableText(qsizetype count, QStringView noun, QStringView nouns,
                       const QString &firstError);
