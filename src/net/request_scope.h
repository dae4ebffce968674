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

    // Calls off every request made under it so far; later ones go ahead.
    void cancel() { Q_EMIT cancelled(); }

Q_SIGNALS:
    void cancelled();
};

} // namespace Net
