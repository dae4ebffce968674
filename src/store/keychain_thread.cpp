/*
 * Runs each credential job on one worker thread and answers through a future. read(), write() and
 * remove() only describe the job; run() posts that description to m_jobs, whose thread makes and
 * starts it. The promise is shared by the posted call and the job's finished handler, so when both
 * are gone without an outcome its destructor delivers a failure.
 */
#include "keychain_thread.h"

#include <QPromise>

#include <memory>

namespace {

// Delivers exactly one outcome: the job's, or a failure when the job never came to its end
// (the thread stopped first), so that no caller waits for ever.
class OutcomePromise
{
public:
    OutcomePromise() { m_promise.start(); }
    ~OutcomePromise()
    {
        // Does nothing after a delivered outcome. Without it, QPromise would cancel the future and
        // leave it with no result to read.
        deliver({.error = QKeychain::OtherError, .errorText = QStringLiteral("The credential store was closed")});
    }
    OutcomePromise(const OutcomePromise &) = delete;
    OutcomePromise &operator=(const OutcomePromise &) = delete;

    QFuture<KeychainOutcome> future() { return m_promise.future(); }

    void deliver(KeychainOutcome outcome)
    {
        if (std::exchange(m_delivered, true))
            return;
        m_promise.addResult(std::move(outcome));
        m_promise.finish();
    }

private:
    QPromise<KeychainOutcome> m_promise;
    bool m_delivered = false;
};

KeychainOutcome outcomeOf(const QKeychain::Job &job)
{
    KeychainOutcome outcome{.error = job.error(), .errorText = job.errorString()};
    if (const auto *read = qobject_cast<const QKeychain::ReadPasswordJob *>(&job); read && outcome.ok())
        outcome.text = read->textData();
    // Removing an entry that is not there has reached its goal, so it is answered as a success.
    if (qobject_cast<const QKeychain::DeletePasswordJob *>(&job) && outcome.missing())
        return {};
    return outcome;
}

} // namespace

KeychainThread::KeychainThread()
{
    m_thread.setObjectName(QStringLiteral("keychain"));
    auto jobs = std::make_unique<QObject>();
    // Objects can only be pushed to another thread from their own and without a parent, so this
    // comes before the thread starts.
    jobs->moveToThread(&m_thread);
    m_jobs = jobs.release();
    // Jobs still under way are deleted with their parent, which fails their callers.
    QObject::connect(&m_thread, &QThread::finished, m_jobs, &QObject::deleteLater);
    m_thread.start();
}

KeychainThread::~KeychainThread()
{
    // The thread must have ended before m_thread is destroyed; wait() also sits out a store call
    // that is blocking at that moment.
    m_thread.quit();
    m_thread.wait();
}

QFuture<KeychainOutcome> KeychainThread::run(MakeJob makeJob)
{
    auto promise = std::make_shared<OutcomePromise>();
    QFuture<KeychainOutcome> future = promise->future();
    QMetaObject::invokeMethod(m_jobs, [jobs = m_jobs, makeJob = std::move(makeJob), promise] {
        // Made here and not in the caller, as a child must live on its parent's thread.
        QKeychain::Job *job = makeJob(jobs);
        job->setAutoDelete(true);
        // Connected before start() so that the outcome cannot be missed. The job deletes itself
        // afterwards and releases its hold on the promise.
        QObject::connect(job, &QKeychain::Job::finished, job,
                         [promise](QKeychain::Job *done) { promise->deliver(outcomeOf(*done)); });
        job->start();
    });
    return future;
}

QFuture<KeychainOutcome> KeychainThread::read(const QString &service, const QString &key)
{
    return run([service, key](QObject *parent) {
        auto *job = new QKeychain::ReadPasswordJob(service, parent);
        job->setKey(key);
        return job;
    });
}

QFuture<KeychainOutcome> KeychainThread::write(const QString &service, const QString &key, const QString &text)
{
    return run([service, key, text](QObject *parent) {
        auto *job = new QKeychain::WritePasswordJob(service, parent);
        job->setKey(key);
        job->setTextData(text);
        return job;
    });
}

QFuture<KeychainOutcome> KeychainThread::remove(const QString &service, const QString &key)
{
    return run([service, key](QObject *parent) {
        auto *job = new QKeychain::DeletePasswordJob(service, parent);
        job->setKey(key);
        return job;
    });
}
