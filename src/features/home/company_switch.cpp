#include "company_switch.h"

#include "auth/session_controller.h"
#include "core/failures.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCompanySwitch, "qb.settings")

CompanySwitch::CompanySwitch(QObject *parent)
    : QObject(parent)
{
}

void CompanySwitch::setSession(SessionController *session)
{
    if (m_session == session)
        return;
    m_session = session;
    Q_EMIT sessionChanged();
}

void CompanySwitch::pick(const QString &companyId)
{
    run(companyId);
}

QCoro::Task<> CompanySwitch::run(QString companyId)
{
    if (!m_session || companyId.isEmpty() || m_session->companyId() == companyId)
        co_return;
    QPointer<CompanySwitch> self(this);
    QString error;
    try {
        co_await m_session->switchCompany(companyId);
    } catch (...) {
        error = messageOf(std::current_exception());
    }
    if (!error.isEmpty()) {
        qCInfo(lcCompanySwitch) << "Coaching switch failed:" << error;
        if (self)
            Q_EMIT self->failed(error);
    }
}
