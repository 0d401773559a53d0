/*
 * Converts between the day-count date values and QDate/QTime, and between those values and the
 * text that album files hold. DateTimeFromText splits the text into a date word and an optional
 * time, parses each with ParseDate and ParseTime, and joins them with ToDateTimeValue.
 * DateTimeToText goes back through FromDateTimeValue and rounds to the second. Two-digit years and
 * day/month orders that the numbers leave open are settled by FullYear and by the machine's short
 * date format.
 */
#include "model/date_time.h"
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {
// Day 0 of the value scale; 1900-01-01 is 2.
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

// True when the machine writes the month before the day in its short dates.
bool MonthFirst() {
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    const qsizetype m = format.indexOf(QLatin1Char('M'));
    const qsizetype d = format.indexOf(QLatin1Char('d'));
    // "dd/MM/yyyy" finds d at 0 and M at 3, so false; "M/d/yy" gives true. A format lacking either
    // letter counts as day first.
    return m >= 0 && d >= 0 && m < d;
}

int FullYear(int year, int digits) {
    // Two-digit years use the classic window 1930..2029.
    if (digits <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

std::optional<QDate> ParseDate(const QString& text) {
    // The backreference \2 demands the same separator twice, and a trailing dot is allowed, so
    // "31.12.24." matches but "31/12.24" does not.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})([-/.])(\\d{1,2})\\2(\\d{1,4})\\.?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int a = m.captured(1).toInt(), b = m.captured(3).toInt(), c = m.captured(4).toInt();
    QDate date;
    // A first number of three or more digits is the year, so "2024/12/31" is read as year, month,
    // day.
    if (m.captured(1).size() >= 3) {
        date = QDate(a, b, c); // year first
    } else {
        const int year = FullYear(c, int(m.captured(4).size()));
        bool monthFirst = MonthFirst();
        // Numbers over 12 decide the order: "31/12/2024" must be day first and "12/31/2024" month
        // first; only "05/06/2024" follows the machine's order.
        if (a > 12)
            monthFirst = false;
        else if (b > 12)
            monthFirst = true;
        date = monthFirst ? QDate(year, a, b) : QDate(year, b, a);
    }
    // Dates that do not exist, such as 31/02/2024, are rejected here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> ParseTime(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,3}))?)?\\s*([AaPp][Mm])?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const QString half = m.captured(5).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12, and 5 PM becomes 17.
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    const QString ms = m.captured(4);
    // Fraction digits are padded on the right: ".5" gives "500", i.e. 500 ms, and ".05" gives 50
    // ms.
    const int msec = ms.isEmpty() ? 0 : (ms + QStringLiteral("00")).left(3).toInt();
    const QTime time(hour, m.captured(2).toInt(), m.captured(3).toInt(), msec);
    if (!time.isValid())
        return std::nullopt;
    return time;
}
} // namespace

TDateTime ToDateTimeValue(const QDate& date, const QTime& time) {
    const double days = double(kEpoch.daysTo(date));
    // An invalid time counts as midnight.
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / kMsPerDay : 0.0;
    // Before the epoch the fraction still counts forward from midnight.
    return days >= 0 ? days + fraction : days - fraction;
}

TDateTime NowDateTime() {
    const QDateTime now = QDateTime::currentDateTime();
    return ToDateTimeValue(now.date(), now.time());
}

QDateTime FromDateTimeValue(TDateTime value) {
    // Years 1..9999 lie within about +-2.9 million days of the epoch.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        return QDateTime();
    // Truncation toward zero keeps the time as the fraction's absolute value, which matches how
    // negative values are built.
    const double days = std::trunc(value);
    long long ms = std::llround(std::fabs(value - days) * kMsPerDay);
    QDate date = kEpoch.addDays(static_cast<qint64>(days));
    // Rounding can reach a whole day: 0.9999999999 rounds to 86400000 ms, which becomes midnight
    // of the next day.
    if (ms >= static_cast<long long>(kMsPerDay)) {
        ms -= static_cast<long long>(kMsPerDay);
        date = date.addDays(1);
    }
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QDateTime();
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString DateTimeToText(TDateTime value) {
    QDateTime dt = FromDateTimeValue(value);
    if (!dt.isValid())
        return QString();
    // To the nearest second, as it is stored.
    const QTime t = dt.time();
    // Half a second and more rounds up, so 12:00:00.500 is written as 12:00:01.
    dt = QDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second())).addSecs(t.msec() >= 500 ? 1 : 0);
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<TDateTime> DateTimeFromText(const QString& text) {
    const QString simplified = text.simplified();
    if (simplified.isEmpty())
        return std::nullopt;
    // The date is the first word ("T" also separates it from the time); the rest, if
    // any, is the time.
    qsizetype cut = simplified.indexOf(QLatin1Char(' '));
    const qsizetype t = simplified.indexOf(QLatin1Char('T'));
    // "2024-12-31T17:04" cuts at 10; a "T" at position 0 or after the first space is not taken as
    // the separator.
    if (t > 0 && (cut < 0 || t < cut))
        cut = t;
    const std::optional<QDate> date = ParseDate(cut < 0 ? simplified : simplified.left(cut));
    if (!date)
        return std::nullopt;
    QTime time(0, 0);
    if (cut >= 0) {
        // A time part that does not parse rejects the whole text instead of being dropped.
        const std::optional<QTime> parsed = ParseTime(simplified.mid(cut + 1).trimmed());
        if (!parsed)
            return std::nullopt;
        time = *parsed;
    }
    return ToDateTimeValue(*date, time);
}
