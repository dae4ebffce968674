/*
 * Gives pending credential writes a last, bounded chance: each writer is flushed, then a local
 * event loop polls them until none is pending or the time is up.
 */
#include "store_at_quit.h"

#include "services.h"
#include "store/secure_key_value_store.h"
#include "store/write_behind.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

bool finishStoreWrites(Services &app, std::chrono::milliseconds bound)
{
    // Empty when no session holder was ever made; then nothing is pending and no loop runs.
    const std::vector<WriteBehind *> writers = app.storeWriters();
    const auto anyPending = [&writers] { return std::ranges::any_of(writers, &WriteBehind::pending); };
    if (!anyPending())
        return true;
    // A write resting before its next try goes now; the store's answers come through the
    // event loop, which has stopped.
    for (WriteBehind *writer : writers)
        writer->flush();
    const QDeadlineTimer deadline(bound);
    QEventLoop loop;
    QTimer look;
    look.callOnTimeout(&loop, [&] {
        if (!anyPending() || deadline.hasExpired())
            loop.quit();
    });
    // The deadline is looked at only on these ticks, so the wait can run a little past `bound`.
    look.start(std::chrono::milliseconds(5));
    loop.exec();
    for (const WriteBehind *writer : writers) {
        if (writer->pending())
            qCDebug(lcStore).noquote() << QStringLiteral("Secure store: ") + writer->key()
                                                         + QStringLiteral(" not written before the program ended");
    }
    return !anyPending();
}
