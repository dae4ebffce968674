#include "run_handle.h"

#include "app/providers.h"
#include "run_controllers.h"

#include <QQmlEngine>

RunHandle::RunHandle(QObject *parent)
    : QObject(parent)
{
}

RunHandle::RunHandle(RunControllers &family, const RunArgs &args, QObject *parent)
    : QObject(parent)
    , m_family(&family)
{
    setArgs(args);
}

RunHandle::~RunHandle()
{
    letGo();
}

RunControllers *RunHandle::family()
{
    if (!m_family) {
        if (QQmlEngine *engine = qmlEngine(this))
            m_family = Providers::create(engine, engine)->runProvider();
    }
    return m_family;
}

void RunHandle::letGo()
{
    if (m_controller && m_family)
        m_family->release(m_args.sessionId);
    m_controller = nullptr;
}

void RunHandle::setArgs(const RunArgs &args)
{
    if (m_controller && args == m_args)
        return;
    letGo();
    m_args = args;
    if (!m_args.sessionId.isEmpty()) {
        if (RunControllers *runs = family())
            m_controller = runs->acquire(m_args);
    }
    Q_EMIT controllerChanged();
}
