/*
 * Keeps what it is handed; the callable is moved into a const member and so stays fixed.
 */
#include "run_starts.h"

RunStarts::RunStarts(DataFamily *batches, DataEntry *liveTests, Router *router, Start start, QObject *parent)
    : QObject(parent)
    , m_batches(batches)
    , m_liveTests(liveTests)
    , m_router(router)
    , m_start(std::move(start))
{
}
