#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The texts of numbers and times that views put into messages.
namespace Formatters {
// Whole above 10 and at 0 ("88", "0"), else one decimal ("7.5", "0.4"); none is "–".
QB_APP_EXPORT QString percent(std::optional<double> value);
// "just now", "5 min ago", "3 h ago", "yesterday", "4 days ago", else "7 Mar".
QB_APP_EXPORT QString relativeTime(const QDateTime &time, const QDateTime &now);
QB_APP_EXPORT QString relativeTime(const QDateTime &time);
// "7 Mar 2025, 3:05 PM".
QB_APP_EXPORT QString dateTime(const QDateTime &time);
// One decimal below 10 s ("2.3", "10.0"), whole from 10 s ("10", "13").
QB_APP_EXPORT QString seconds(qint64 milliseconds);
// The avatar text: first letters of the first and the last word, upper case; "?" for none.
QB_APP_EXPORT QString initials(const QString &name);
} // namespace Formatters
