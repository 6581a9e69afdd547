#pragma once
// TEMPORARY stand-in until the storage layer lands; removed at merge.
#include <QVariantMap>
#include <QString>
#include <optional>
using RowMap = QVariantMap;
struct BreederSettings
{
    std::optional<qint64> id;
    QString breederName;
    std::optional<QString> email, phone, address, website;
};
