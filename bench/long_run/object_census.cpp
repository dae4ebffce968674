#include "object_census.h"

#include <QAbstractEventDispatcher>
#include <QQuickItem>
#include <QSet>

#include <functional>

namespace {

// Timer ids come from one pool and are reused, so the running ones sit among the low ids;
// a member QTimer belongs to no tree and is found only this way.
int runningTimers()
{
    QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
    int running = 0;
    for (int id = 1; id < 4096; ++id) {
        const int left = loop->remainingTime(id);
        running += left >= 0;
        if (left >= 0 && qEnvironmentVariableIsSet("QB_CENSUS_TIMERS"))
            qInfo("timer %d: %d ms left", id, left);
    }
    return running;
}

} // namespace

ObjectCensus ObjectCensus::of(const QList<QObject *> &roots)
{
    ObjectCensus census;
    census.activeTimers = runningTimers();
    QSet<const QObject *> seen;
    const std::function<void(QObject *)> visit = [&](QObject *object) {
        if (!object || seen.contains(object))
            return;
        seen.insert(object);
        ++census.objects;
        const QString type = QString::fromLatin1(object->metaObject()->className());
        census.replies += object->inherits("QNetworkReply");
        census.sockets += object->inherits("QWebSocket");
        census.runControllers += object->inherits("RunController");
        census.runPages += type.startsWith(QLatin1String("RunScreen_QMLTYPE"));
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            ++census.items;
            for (QQuickItem *child : item->childItems())
                visit(child);
        }
        for (QObject *child : object->children())
            visit(child);
    };
    for (QObject *root : roots)
        visit(root);
    return census;
}

QString ObjectCensus::line() const
{
    return QStringLiteral("%1 objects, %2 running timers, %3 replies, %4 sockets, %5 items, %6 run pages, %7 run controllers")
                              .arg(objects)
                              .arg(activeTimers)
                              .arg(replies)
                              .arg(sockets)
                              .arg(items)
                              .arg(runPages)
                              .arg(runControllers);
}
