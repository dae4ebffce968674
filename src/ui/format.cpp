#include "format.h"

#include "formatters.h"

Format::Format(QObject *parent)
    : QObject(parent)
{
}

QString Format::percent(const QVariant &value)
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    const bool present = value.isValid() && !value.isNull() && isNumber;
    return Formatters::percent(present ? std::optional<double>(number) : std::nullopt);
}

QString Format::relativeTime(const QDateTime &time) { return Formatters::relativeTime(time); }
QString Format::dateTime(const QDateTime &time) { return Formatters::dateTime(time); }
QString Format::seconds(qint64 milliseconds) { return Formatters::seconds(milliseconds); }
QString Format::initials(const QString &name) { return Formatters::initials(name); }
