#pragma once
// Album and photo dates: days since 30 December 1899, the fraction being the local
// time of day.
//
// Album files store dates as "yyyy-MM-dd HH:mm:ss" ("yyyy-MM-dd" at midnight), the
// same on every machine, so an album keeps its dates when it moves between machines
// with different regional settings. Reading also accepts the regional short forms
// older files were written in ("31/12/2024", "12/31/2024 5:04:03 PM", "31.12.24",
// "2024/12/31 17:04", ...); a day/month order that the numbers leave open follows the
// machine's regional order.
#include <QDateTime>
#include <QString>
#include <optional>

using TDateTime = double;

TDateTime NowDateTime();
TDateTime ToDateTimeValue(const QDate& date, const QTime& time);
// Invalid for values that are not finite or lie outside years 1..9999.
QDateTime FromDateTimeValue(TDateTime value);

// The stored text of a date, to the second.
QString DateTimeToText(TDateTime value);
// Empty when the text is not a date in any accepted form.
std::optional<TDateTime> DateTimeFromText(const QString& text);
