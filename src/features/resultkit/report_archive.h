#pragma once

#include "app_export.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// Fetches a run's CSV report by its id; raises the back end's failures.
using ReportSource = std::function<QCoro::Task<QByteArray>(QString sessionId)>;

// Where the views' report downloads fetch from. Given by the program.
class QB_APP_EXPORT ReportArchive : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the program")

public:
    explicit ReportArchive(ReportSource fetch, QObject *parent = nullptr)
        : QObject(parent)
        , m_fetch(std::move(fetch))
    {
    }

    const ReportSource &source() const { return m_fetch; }

private:
    const ReportSource m_fetch;
};
