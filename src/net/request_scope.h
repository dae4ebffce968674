#pragma once

#include "app_export.h"

#include <QObject>

namespace Net {

// Stands for whoever asked for requests: those made under it are called off when it is
// cancelled or goes, so that nothing answers an asker that has moved on.
class QB_APP_EXPORT RequestScope : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Calls off every request made under it so far, those still waiting for their token
    // too; later ones go ahead.
    void cancel()
    {
        ++m_cancellations;
        Q_EMIT cancelled();
    }
    // How often it was cancelled: a request that saw another count before it left was called off.
    quint64 cancellations() const { return m_cancellations; }

Q_SIGNALS:
    void cancelled();

private:
    quint64 m_cancellations = 0;
};

} // namespace Net
