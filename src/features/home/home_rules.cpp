/*
 * Answers the home screen's questions from the arguments alone; nothing is kept between calls, so
 * order does not matter. A run's status picks the action its tile gets and gates the average,
 * while the detail text builds on the audience text.
 */
#include "home_rules.h"

#include "l10n/l10n.h"
#include "live/run_args.h"
#include "ui/formatters.h"

HomeRules::HomeRules(QObject *parent)
    : QObject(parent)
{
}

int HomeRules::initialTab(const QVariantMap &query)
{
    // A missing key reads as an empty string and so gives 0, like any value other than "past".
    return query.value(QStringLiteral("tab")).toString() == QLatin1String("past") ? 1 : 0;
}

HomeRules::PastRunAction HomeRules::pastRunAction(const LiveTestSession &session)
{
    switch (session.status) {
    case SessionStatus::Finished:
        return OpenResult;
    case SessionStatus::Lobby:
    case SessionStatus::Running:
        return OpenRun;
    case SessionStatus::Cancelled:
        break;
    }
    return NoAction;
}

QString HomeRules::audienceOf(const LiveTestSession &session)
{
    return session.isWholeCourse() ? L10n().allStudents() : session.batchNames.join(QStringLiteral(", "));
}

QString HomeRules::pastRunDetails(const LiveTestSession &session)
{
    QStringList parts;
    if (session.startedAt)
        parts.append(Formatters::dateTime(*session.startedAt));
    parts.append(audienceOf(session));
    return parts.join(QStringLiteral(" · "));
}

bool HomeRules::showsAverage(const LiveTestSession &session)
{
    // Both must hold: an average that is already there stays hidden until the run has finished.
    return session.status == SessionStatus::Finished && session.averagePercent.has_value();
}

QVariant HomeRules::runArgsOf(const LiveTestSession &session)
{
    return QVariant::fromValue(RunArgs{
        .sessionId = session.id,
        .title = session.title,
        .questionCount = session.questionCount,
        .invited = session.invited,
    });
}
