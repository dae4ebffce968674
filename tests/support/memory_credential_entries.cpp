/*
 * Answers credential jobs from a map that lives in `Shared`, so a test holding the same pointer
 * can look at it or change it. Each job asks mayRun() first, which counts it and spends one of the
 * jobs left. Once none are left, jobs get OtherError and the entries stay as they were. The
 * futures are finished when returned.
 */
#include "memory_credential_entries.h"

namespace {

QFuture<KeychainOutcome> answer(KeychainOutcome outcome)
{
    return QtFuture::makeReadyFuture(std::move(outcome));
}

KeychainOutcome refused()
{
    return {.error = QKeychain::OtherError, .errorText = QStringLiteral("The credential store went away")};
}

} // namespace

bool MemoryCredentialEntries::mayRun()
{
    // Counted before the allowance is looked at, so refused jobs count too: with jobsLeft at 2,
    // three writes leave jobs at 3 and jobsLeft at 0.
    ++m_shared->jobs;
    if (!m_shared->jobsLeft)
        return true;
    if (*m_shared->jobsLeft == 0)
        return false;
    --*m_shared->jobsLeft;
    return true;
}

QFuture<KeychainOutcome> MemoryCredentialEntries::read(const QString &, const QString &key)
{
    if (!mayRun())
        return answer(refused());
    const auto found = m_shared->entries.constFind(key);
    if (found == m_shared->entries.cend())
        return answer({.error = QKeychain::EntryNotFound, .errorText = QStringLiteral("No match")});
    return answer({.text = *found});
}

QFuture<KeychainOutcome> MemoryCredentialEntries::write(const QString &, const QString &key, const QString &text)
{
    if (!mayRun())
        return answer(refused());
    m_shared->entries.insert(key, text);
    return answer({});
}

QFuture<KeychainOutcome> MemoryCredentialEntries::remove(const QString &, const QString &key)
{
    if (!mayRun())
        return answer(refused());
    m_shared->entries.remove(key);
    return answer({});
}
