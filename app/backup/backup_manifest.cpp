/*
 * Converts a BackupManifest to JSON and back. Reading is strict: the helpers required, text and
 * count fetch one field each and go through refuse, which throws, when it is absent or of the
 * wrong kind. Only originalPath and missingPhotos may be left out. The names in the file list are
 * unique after reading, which the lookup by name and the comparison with the archive's entries
 * build on.
 */
#include "backup/backup_manifest.h"

#include "backup/backup_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr char formatName[] = "kestrova-backup";
// Compared for equality on reading, so raising it makes this code refuse every manifest written
// with the old number.
constexpr int formatVersion = 1;

[[noreturn]] void refuse(const QString &what)
{
    throw BackupError(QStringLiteral("the backup's manifest cannot be read: %1").arg(what));
}

// Tells a missing key from a null one: null passes here and is then refused by the caller's check
// of the type.
QJsonValue required(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        refuse(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
    return value;
}

QString text(const QJsonObject &object, const char *key)
{
    const QJsonValue value = required(object, key);
    if (!value.isString())
        refuse(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return value.toString();
}

// JSON numbers are doubles: exact for whole numbers up to 2^53, far beyond any file here.
qint64 count(const QJsonObject &object, const char *key)
{
    const QJsonValue value = required(object, key);
    const double number = value.toDouble(-1);
    // Zero is accepted. 12.5 is refused because the cast cuts it to 12, which no longer equals it;
    // a value that is no number arrives as -1.
    if (!value.isDouble() || number < 0 || number != double(qint64(number)))
        refuse(QStringLiteral("\"%1\" is not a whole number").arg(QLatin1String(key)));
    return qint64(number);
}

} // namespace

// writeArchive calls this once for the length and again for the final text, so both must be
// equally long. Replacing one digest of 64 digits with another keeps the length, as long as no
// other field changes in between.
QByteArray BackupManifest::toJson() const
{
    QJsonArray fileList;
    for (const BackupFile &entry : files) {
        QJsonObject object{{QStringLiteral("name"), entry.name},
                           {QStringLiteral("size"), double(entry.size)},
                           {QStringLiteral("sha256"), entry.sha256}};
        // Left out for the database; fromJson turns the missing key back into an empty string.
        if (!entry.originalPath.isEmpty())
            object.insert(QStringLiteral("originalPath"), entry.originalPath);
        fileList.append(object);
    }
    const QJsonObject root{
        {QStringLiteral("format"), QLatin1String(formatName)},
        {QStringLiteral("formatVersion"), formatVersion},
        {QStringLiteral("programVersion"), programVersion},
        {QStringLiteral("schemaVersion"), schemaVersion},
        {QStringLiteral("createdAt"), createdAt.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("counts"),
         QJsonObject{{QStringLiteral("animals"), double(counts.animals)},
                     {QStringLiteral("breeds"), double(counts.breeds)},
                     {QStringLiteral("customFields"), double(counts.customFields)},
                     {QStringLiteral("customFieldValues"), double(counts.customFieldValues)}}},
        {QStringLiteral("files"), fileList},
        {QStringLiteral("missingPhotos"), QJsonArray::fromStringList(missingPhotos)},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

BackupManifest BackupManifest::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        refuse(error.errorString());
    if (!document.isObject())
        refuse(QStringLiteral("it is not a JSON object"));
    const QJsonObject root = document.object();
    // The format and its version are checked before the other fields, so an unrelated JSON file or
    // another layout is named as such and not reported for some missing key.
    if (text(root, "format") != QLatin1String(formatName))
        refuse(QStringLiteral("it is not a Kestrova backup manifest"));
    if (count(root, "formatVersion") != formatVersion)
        refuse(QStringLiteral("it was written in a newer backup format"));

    BackupManifest manifest;
    manifest.programVersion = text(root, "programVersion");
    manifest.schemaVersion = int(count(root, "schemaVersion"));
    manifest.createdAt = QDateTime::fromString(text(root, "createdAt"), Qt::ISODateWithMs);
    // fromString does not throw on bad text but yields an invalid time, which has to be caught
    // here.
    if (!manifest.createdAt.isValid())
        refuse(QStringLiteral("\"createdAt\" is not a time"));

    const QJsonValue counts = required(root, "counts");
    if (!counts.isObject())
        refuse(QStringLiteral("\"counts\" is not an object"));
    manifest.counts.animals = count(counts.toObject(), "animals");
    manifest.counts.breeds = count(counts.toObject(), "breeds");
    manifest.counts.customFields = count(counts.toObject(), "customFields");
    manifest.counts.customFieldValues = count(counts.toObject(), "customFieldValues");

    const QJsonValue files = required(root, "files");
    if (!files.isArray())
        refuse(QStringLiteral("\"files\" is not a list"));
    for (const QJsonValue &value : files.toArray()) {
        if (!value.isObject())
            refuse(QStringLiteral("an entry of \"files\" is not an object"));
        const QJsonObject object = value.toObject();
        // A missing originalPath is no error: a restore checks such a photo but does not place it,
        // as no row is known to point at it.
        BackupFile entry{text(object, "name"), count(object, "size"), text(object, "sha256"),
                         object.value(QStringLiteral("originalPath")).toString()};
        // file() returns the first match, so a second entry of the same name, perhaps with another
        // size or digest, would never be found by name.
        if (manifest.file(entry.name))
            refuse(QStringLiteral("%1 is listed twice").arg(entry.name));
        manifest.files.append(entry);
    }
    // A missing key, or a value that is not a list, gives an empty array and so no missing photos.
    for (const QJsonValue &value : root.value(QStringLiteral("missingPhotos")).toArray())
        manifest.missingPhotos.append(value.toString());
    return manifest;
}

// The pointer leads into files, so it holds only while the manifest lives and the list is
// unchanged. Names must match exactly, and an unknown one gives null.
const BackupFile *BackupManifest::file(const QString &name) const
{
    for (const BackupFile &entry : files) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}
