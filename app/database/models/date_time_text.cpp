#include "database/models/date_time_text.h"

#include <QRegularExpression>

// The fields of a local date and time as written, not yet checked for range.
struct LocalDateTime
{
    int year;
    int month;
    int day;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    QDate date() const { return QDate(year, month, day); }
    QTime time() const { return QTime(hour, minute, second, millisecond); }
    // The digits as one number, distinct for distinct fields.
    qint64 key() const
    {
        return ((((qint64(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100000 +
               second * 1000 + millisecond;
    }
};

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

char16_t unitAt(QStringView text, qsizetype index)
{
    return text[index].unicode();
}

// UTF-8: every byte of the forms read here is ASCII, and no byte of a longer character is.
char16_t unitAt(QByteArrayView text, qsizetype index)
{
    return char16_t(static_cast<unsigned char>(text[index]));
}

// The digits of text from `first`, `count` of them, or -1 when one of them is not a digit.
template <typename View> int digitsAt(View text, qsizetype first, qsizetype count)
{
    int number = 0;
    for (qsizetype index = first; index < first + count; ++index) {
        const char16_t unit = unitAt(text, index);
        if (unit < u'0' || unit > u'9') {
            return -1;
        }
        number = number * 10 + (unit - u'0');
    }
    return number;
}

// The two forms this program reads most by far, read without the general pattern: the one
// formatDateTimeText() writes (2021-03-04T00:00:00.000) and a date alone (2021-03-04). Nothing
// for any other text, which the general pattern then reads.
template <typename View> std::optional<LocalDateTime> readCommonForm(View text)
{
    const bool withTime = text.size() == 23;
    if (!withTime && text.size() != 10) {
        return std::nullopt;
    }
    if (unitAt(text, 4) != u'-' || unitAt(text, 7) != u'-') {
        return std::nullopt;
    }
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0) {
        return std::nullopt;
    }
    if (!withTime) {
        return LocalDateTime{year, month, day};
    }
    if (unitAt(text, 10) != u'T' || unitAt(text, 13) != u':' || unitAt(text, 16) != u':' ||
        unitAt(text, 19) != u'.') {
        return std::nullopt;
    }
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    const int millisecond = digitsAt(text, 20, 3);
    if (hour < 0 || minute < 0 || second < 0 || millisecond < 0) {
        return std::nullopt;
    }
    return LocalDateTime{year, month, day, hour, minute, second, millisecond};
}

std::optional<QDateTime> localDateTime(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    const QDateTime local(date, time, Qt::LocalTime);
    return local.isValid() ? std::optional(local) : std::nullopt;
}

std::optional<QDateTime> parseGeneralForm(const QString &text)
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
    const QString zone = match.captured(8);
    if (zone.isEmpty()) {
        return localDateTime(date, time);
    }
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    const std::optional<int> offset = zoneOffsetSeconds(zone);
    if (!offset) {
        return std::nullopt;
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, *offset).toLocalTime();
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
    if (const std::optional<LocalDateTime> common = readCommonForm(QStringView(text))) {
        return localDateTime(common->date(), common->time());
    }
    return parseGeneralForm(text);
}

std::optional<QDateTime> DateTimeTextReader::read(const QString &text)
{
    const std::optional<LocalDateTime> common = readCommonForm(QStringView(text));
    return common ? read(*common) : parseGeneralForm(text);
}

std::optional<QDateTime> DateTimeTextReader::read(QByteArrayView utf8)
{
    const std::optional<LocalDateTime> common = readCommonForm(utf8);
    return common ? read(*common) : parseGeneralForm(QString::fromUtf8(utf8));
}

std::optional<QDateTime> DateTimeTextReader::read(const LocalDateTime &common)
{
    const bool midnight =
        common.hour == 0 && common.minute == 0 && common.second == 0 && common.millisecond == 0;
    if (midnight && common.month >= 1 && common.month <= 12 && common.day >= 1 &&
        common.day <= 31) {
        if (size_t(common.year) >= _midnights.size()) {
            _midnights.resize(size_t(common.year) + 1);
        }
        std::unique_ptr<DaysOfYear> &days = _midnights[size_t(common.year)];
        if (!days) {
            days = std::make_unique<DaysOfYear>();
        }
        QDateTime &known = (*days)[size_t((common.month - 1) * 31 + common.day - 1)];
        if (known.isValid()) {
            return known;
        }
        // An invalid one is not kept: such texts are rare and fail quickly.
        const std::optional<QDateTime> local = localDateTime(common.date(), QTime(0, 0));
        if (local) {
            known = *local;
        }
        return local;
    }
    // Looked up by the digits as written, before any date is made of them; a text out of range
    // is remembered as such.
    const qint64 key = common.key();
    if (const auto known = _localTimes.constFind(key); known != _localTimes.cend()) {
        return known.value().isValid() ? std::optional(known.value()) : std::nullopt;
    }
    const std::optional<QDateTime> local = localDateTime(common.date(), common.time());
    _localTimes.insert(key, local.value_or(QDateTime()));
    return local;
}
