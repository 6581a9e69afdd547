#include "pedigree/pedigree_file.h"

#include "pedigree/pedigree_error.h"

#include <QSaveFile>

void writePedigreeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    const auto fail = [&] {
        throw PedigreeError(QStringLiteral("Cannot write the pedigree to \"%1\": %2")
                                .arg(path, file.errorString()));
    };
    // Unbuffered: a buffered save file flushes its last bytes inside commit(), which then does
    // not notice that they failed and puts the cut-off file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail();
    }
    // A write cut short by a full disk reports no error; writing the rest then fails at once
    // with the reason ("No space left on device").
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 chunk = file.write(bytes.constData() + written, bytes.size() - written);
        if (chunk <= 0) {
            fail();
        }
        written += chunk;
    }
    if (!file.commit()) {
        fail();
    }
}
