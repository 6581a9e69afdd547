#include "database/models/date_time_text.h"

#include <QRegularExpression>

namespace {

QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The offset of a zone designator in seconds east of UTC, or nothing when it is malformed.
std::optional<int> zoneOffsetSeconds(const QString &zone)
{
    if (zone == u'Z') {
        return 0;
    }
    static const QRegularExpression offsetPattern(
        QStringLiteral(R"(^([+-])(\d{2})(?::?(\d{2}))?$)"));
    const QRegularExpressionMatch match = offsetPattern.match(zone);
    const int hours = match.captured(2).toInt();
    const int minutes = match.captured(3).toInt();
    if (!match.hasMatch() || hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    const int seconds = hours * 3600 + minutes * 60;
    return match.captured(1) == u'-' ? -seconds : seconds;
}

} // namespace

QString formatDateTimeText(const QDateTime &dateTime)
{
    if (!dateTime.isValid()) {
        return {};
    }
    const QDateTime local = dateTime.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(twoDigits(date.month()), twoDigits(date.day()), twoDigits(time.hour()),
             twoDigits(time.minute()), twoDigits(time.second()))
        .arg(time.msec(), 3, 10, QLatin1Char('0'));
}

std::optional<QDateTime> parseDateTimeText(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}))"                          // date
                       R"((?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)" // time
                       R"((Z|[+-]\d{2}(?::?\d{2})?)?)?$)"));                  // zone
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    const QString milliseconds = match.captured(7).left(3).leftJustified(3, u'0');
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt(), milliseconds.toInt());
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    const QString zone = match.captured(8);
    if (zone.isEmpty()) {
        const QDateTime local(date, time, Qt::LocalTime);
        return local.isValid() ? std::optional(local) : std::nullopt;
    }
    const std::optional<int> offset = zoneOffsetSeconds(zone);
    if (!offset) {
        return std::nullopt;
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, *offset).toLocalTime();
}
