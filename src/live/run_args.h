#pragma once

#include "app_export.h"

#include <QHash>
#include <QMetaType>
#include <QString>

// The key of one live run on the panel; the other fields only seed its first state.
struct QB_APP_EXPORT RunArgs {
    Q_GADGET
    Q_PROPERTY(QString sessionId MEMBER sessionId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int questionCount MEMBER questionCount)
    Q_PROPERTY(int invited MEMBER invited)

public:
    QString sessionId;
    QString title;
    int questionCount = 0;
    int invited = 0;

    friend bool operator==(const RunArgs &a, const RunArgs &b) { return a.sessionId == b.sessionId; }
};

inline size_t qHash(const RunArgs &args, size_t seed = 0) noexcept
{
    return qHash(args.sessionId, seed);
}
