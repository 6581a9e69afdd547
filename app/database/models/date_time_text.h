#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The stored text of a local date and time, ISO 8601 extended form without a zone:
// 2021-03-04T00:00:00.000. Three more digits of microseconds would follow the milliseconds when
// they are not zero; QDateTime holds milliseconds only, so this application never writes them.
// An invalid dateTime yields a null text, which a NOT NULL column refuses.
QString formatDateTimeText(const QDateTime &dateTime);

// Reads an ISO 8601 date (2021-03-04, local midnight) or date-time in extended form, with "T"
// or a blank between date and time, minutes or seconds as the smallest unit, and any number of
// fraction digits after "." or ",". Digits beyond the milliseconds are dropped. Without a zone
// the time is local; with "Z" or an offset (+02:00, +0200, +02) it is converted to local time.
// Yields nothing for any other text or a date or time out of range.
std::optional<QDateTime> parseDateTimeText(const QString &text);

struct LocalDateTime;

// Reads many texts as parseDateTimeText() does, for a whole table at once. Making a local
// QDateTime asks the system for the zone's rules, which costs far more than reading the text,
// so each distinct local date and time is made once; registers hold many animals born on the
// same day.
class DateTimeTextReader
{
public:
    std::optional<QDateTime> read(const QString &text);
    // The same text as UTF-8, read without making a QString of it first.
    std::optional<QDateTime> read(QByteArrayView utf8);

private:
    std::optional<QDateTime> read(const LocalDateTime &common);

    // Local midnights, the times this program writes, by year, month and day: a direct look-up,
    // where a hash of every distinct date would miss the processor's caches on most rows.
    using DaysOfYear = std::array<QDateTime, 12 * 31>;
    std::vector<std::unique_ptr<DaysOfYear>> _midnights;
    QHash<qint64, QDateTime> _localTimes;
};
