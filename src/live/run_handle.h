#pragma once

#include "run_args.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class RunController;
class RunControllers;

// A view's hold on the controller of one run: it keeps the controller alive while the view
// exists and lets go when the view goes.
//
//   RunHandle { id: run; args: page.runArgs }
//   ... run.controller.state.phase ...
class QB_APP_EXPORT RunHandle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RunArgs args READ args WRITE setArgs NOTIFY controllerChanged)
    Q_PROPERTY(RunController *controller READ controller NOTIFY controllerChanged)

public:
    explicit RunHandle(QObject *parent = nullptr);
    // For C++ users that know their family.
    RunHandle(RunControllers &family, const RunArgs &args, QObject *parent = nullptr);
    ~RunHandle() override;

    const RunArgs &args() const { return m_args; }
    void setArgs(const RunArgs &args);
    RunController *controller() const { return m_controller; }

Q_SIGNALS:
    void controllerChanged();

private:
    RunControllers *family();
    void letGo();

    QPointer<RunControllers> m_family;
    RunArgs m_args;
    QPointer<RunController> m_controller;
};
