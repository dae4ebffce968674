#pragma once

#include "app_export.h"
#include "live/run_controller.h"
#include "name_list_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class RunScreenModel;

// What the lobby shows and whether its buttons act now: the joined count and its bar, the
// names, the test's length. Its presses go through the run screen's rules.
class QB_APP_EXPORT LobbyModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the run screen")
    Q_PROPERTY(int joined READ joined NOTIFY countsChanged)
    Q_PROPERTY(int invited READ invited NOTIFY countsChanged)
    // The bar's fill, 0…1; late joiners fill it, never past the end.
    Q_PROPERTY(double fill READ fill NOTIFY countsChanged)
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
    Q_PROPERTY(NameListModel *joinedNames READ joinedNames NOTIFY runChanged)
    Q_PROPERTY(NameListModel *notJoinedNames READ notJoinedNames NOTIFY runChanged)
    Q_PROPERTY(bool canAct READ canAct NOTIFY readinessChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY readinessChanged)

public:
    explicit LobbyModel(RunScreenModel &screen);

    void setRun(RunController *run);

    int joined() const { return m_run ? m_run->joined() : 0; }
    int invited() const { return m_run ? m_run->invited() : 0; }
    double fill() const;
    int total() const { return m_run ? m_run->total() : 0; }
    // Newest first, so that a student who joins is the first chip.
    NameListModel *joinedNames() { return m_run ? &m_joinedNames : nullptr; }
    NameListModel *notJoinedNames() { return m_run ? &m_notJoinedNames : nullptr; }
    bool canAct() const;
    bool busy() const { return m_run && m_run->busy(); }

    Q_INVOKABLE void start();
    Q_INVOKABLE void sendAgain();

Q_SIGNALS:
    void runChanged();
    void countsChanged();
    void totalChanged();
    void readinessChanged();

private:
    void showNames();

    RunScreenModel &m_screen;
    QPointer<RunController> m_run;
    NameListModel m_joinedNames;
    NameListModel m_notJoinedNames;
};
