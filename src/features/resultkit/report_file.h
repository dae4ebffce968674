#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Where a run's CSV report is saved and how it is written.
namespace ReportFile {
// The title with everything but ASCII letters, digits, space, "_" and "-" dropped, trimmed,
// and each run of white space made one "-"; the run id, reduced the same way, when that
// leaves nothing; "report" when both are empty.
QB_APP_EXPORT QString namePart(const QString &title, const QString &runId);
// "2024-03-05T0930": the local time to the minute, without colons.
QB_APP_EXPORT QString timeStamp(const QDateTime &localNow);
// "live-test-" + name part + "-" + time stamp + ".csv" in `folder`.
QB_APP_EXPORT QString path(const QString &folder, const QString &title, const QString &runId, const QDateTime &localNow);
// The user's Downloads folder, else the documents folder; empty when the platform has neither.
QB_APP_EXPORT QString folder();
// Writes the bytes whole, replacing a file of that name: a temporary file renamed into place
// once flushed to disk, so that a failure never leaves a partial report under the name.
// Throws std::runtime_error with the reason.
QB_APP_EXPORT void write(const QString &path, const QByteArray &bytes);
} // namespace ReportFile
