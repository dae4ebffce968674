#pragma once

#include "run_args.h"
#include "run_pool.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// A view's hold on the controller of one run: it keeps the controller alive while the view
// exists and lets go when the view goes.
//
//   RunHandle { id: run; runs: page.runs; args: page.runArgs }
//   ... run.controller.phase ...
class QB_APP_EXPORT RunHandle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RunPool *runs READ runs WRITE setRuns NOTIFY controllerChanged)
    Q_PROPERTY(RunArgs args READ args WRITE setArgs NOTIFY controllerChanged)
    Q_PROPERTY(RunController *controller READ controller NOTIFY controllerChanged)

public:
    explicit RunHandle(QObject *parent = nullptr);
    RunHandle(RunPool &runs, const RunArgs &args, QObject *parent = nullptr);
    ~RunHandle() override;

    RunPool *runs() const { return m_runs; }
    void setRuns(RunPool *runs);
    const RunArgs &args() const { return m_args; }
    void setArgs(const RunArgs &args);
    RunController *controller() const { return m_controller; }

Q_SIGNALS:
    void controllerChanged();

private:
    void hold(RunPool *runs, const RunArgs &args);
    void letGo();

    QPointer<RunPool> m_runs;
    RunArgs m_args;
    QPointer<RunController> m_controller;
};
