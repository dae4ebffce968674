#pragma once

#include "api/live_test_models.h"
#include "app_export.h"
#include "batch_choice.h"
#include "core/data_entry.h"
#include "navigation/router.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

// What the batch picker needs of the program: the lists it reads, the router, and the start of
// a run (the program refreshes whatever a start changes). Given by the program.
class QB_APP_EXPORT RunStarts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the program")

public:
    using Start = std::function<QCoro::Task<LiveTestSession>(StartRequest request)>;

    RunStarts(DataFamily *batches, DataEntry *liveTests, Router *router, Start start, QObject *parent = nullptr);

    DataFamily *batches() const { return m_batches; }
    DataEntry *liveTests() const { return m_liveTests; }
    Router *router() const { return m_router; }
    QCoro::Task<LiveTestSession> start(StartRequest request) const { return m_start(std::move(request)); }

private:
    const QPointer<DataFamily> m_batches;
    const QPointer<DataEntry> m_liveTests;
    const QPointer<Router> m_router;
    const Start m_start;
};
