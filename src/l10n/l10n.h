#pragma once

#include "app_export.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The message catalogue: every text the teacher reads. English is the only language; counts
// are plain digits (no grouping) and follow the English plural rule. Views reach it as the
// singleton `L10n`; percentages, seconds and times come in already formatted.
class QB_APP_EXPORT L10n : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString localeName READ localeName CONSTANT)

    Q_PROPERTY(QString appTitle READ appTitle CONSTANT)
    Q_PROPERTY(QString allCourses READ allCourses CONSTANT)
    Q_PROPERTY(QString liveTestsEmpty READ liveTestsEmpty CONSTANT)
    Q_PROPERTY(QString liveTestsEmptyHint READ liveTestsEmptyHint CONSTANT)
    Q_PROPERTY(QString whoAnswered READ whoAnswered CONSTANT)
    Q_PROPERTY(QString noAnswerHeader READ noAnswerHeader CONSTANT)

    // Shared components.
    Q_PROPERTY(QString statusLobby READ statusLobby CONSTANT)
    Q_PROPERTY(QString statusRunning READ statusRunning CONSTANT)
    Q_PROPERTY(QString statusFinished READ statusFinished CONSTANT)
    Q_PROPERTY(QString statusCancelled READ statusCancelled CONSTANT)
    Q_PROPERTY(QString badgeGold READ badgeGold CONSTANT)
    Q_PROPERTY(QString badgeSilver READ badgeSilver CONSTANT)
    Q_PROPERTY(QString badgeBronze READ badgeBronze CONSTANT)
    Q_PROPERTY(QString somethingWentWrong READ somethingWentWrong CONSTANT)
    Q_PROPERTY(QString signInExpired READ signInExpired CONSTANT)
    Q_PROPERTY(QString signIn READ signIn CONSTANT)
    Q_PROPERTY(QString tryAgain READ tryAgain CONSTANT)
    Q_PROPERTY(QString keepGoing READ keepGoing CONSTANT)
    Q_PROPERTY(QString fullScreen READ fullScreen CONSTANT)
    Q_PROPERTY(QString exitFullScreen READ exitFullScreen CONSTANT)
    Q_PROPERTY(QString notFoundTitle READ notFoundTitle CONSTANT)
    Q_PROPERTY(QString notFoundHint READ notFoundHint CONSTANT)
    Q_PROPERTY(QString goHome READ goHome CONSTANT)

    // Leaderboard and report.
    Q_PROPERTY(QString leaderboard READ leaderboard CONSTANT)
    Q_PROPERTY(QString close READ close CONSTANT)
    Q_PROPERTY(QString open READ open CONSTANT)
    Q_PROPERTY(QString columnRank READ columnRank CONSTANT)
    Q_PROPERTY(QString columnName READ columnName CONSTANT)
    Q_PROPERTY(QString columnBadge READ columnBadge CONSTANT)
    Q_PROPERTY(QString columnPoints READ columnPoints CONSTANT)
    Q_PROPERTY(QString columnCorrect READ columnCorrect CONSTANT)
    Q_PROPERTY(QString columnTime READ columnTime CONSTANT)

public:
    explicit L10n(QObject *parent = nullptr);

    QString localeName() const { return QStringLiteral("en"); }

    QString appTitle() const { return QStringLiteral("QuillBay Teacher"); }
    QString allCourses() const { return QStringLiteral("All courses"); }
    QString liveTestsEmpty() const { return QStringLiteral("No live tests yet"); }
    QString liveTestsEmptyHint() const
    {
        return QStringLiteral("Create a test with mode \"Live\" on the web admin and publish it. It shows up here.");
    }
    QString whoAnswered() const { return QStringLiteral("Who answered what"); }
    QString noAnswerHeader() const { return QStringLiteral("No answer"); }

    QString statusLobby() const { return QStringLiteral("In lobby"); }
    QString statusRunning() const { return QStringLiteral("Running"); }
    QString statusFinished() const { return QStringLiteral("Finished"); }
    QString statusCancelled() const { return QStringLiteral("Cancelled"); }
    QString badgeGold() const { return QStringLiteral("Gold"); }
    QString badgeSilver() const { return QStringLiteral("Silver"); }
    QString badgeBronze() const { return QStringLiteral("Bronze"); }
    QString somethingWentWrong() const { return QStringLiteral("Something went wrong"); }
    QString signInExpired() const { return QStringLiteral("Your sign-in has expired. Sign in again."); }
    QString signIn() const { return QStringLiteral("Sign in"); }
    QString tryAgain() const { return QStringLiteral("Try again"); }
    QString keepGoing() const { return QStringLiteral("Keep going"); }
    QString fullScreen() const { return QStringLiteral("Full screen"); }
    QString exitFullScreen() const { return QStringLiteral("Exit full screen"); }
    QString notFoundTitle() const { return QStringLiteral("Page not found"); }
    QString notFoundHint() const { return QStringLiteral("This page does not exist."); }
    QString goHome() const { return QStringLiteral("Go to home"); }

    QString leaderboard() const { return QStringLiteral("Leaderboard"); }
    QString close() const { return QStringLiteral("Close"); }
    QString open() const { return QStringLiteral("Open"); }
    QString columnRank() const { return QStringLiteral("#"); }
    QString columnName() const { return QStringLiteral("Name"); }
    QString columnBadge() const { return QStringLiteral("Badge"); }
    QString columnPoints() const { return QStringLiteral("Points"); }
    QString columnCorrect() const { return QStringLiteral("Correct"); }
    QString columnTime() const { return QStringLiteral("Time"); }

    Q_INVOKABLE static QString questionsCount(int count);
    Q_INVOKABLE static QString selectedSummary(int batches, int students);
    Q_INVOKABLE static QString studentsCount(int count);
    Q_INVOKABLE static QString wholeCourseSummary(const QString &courseTitle);
    Q_INVOKABLE static QString wholeCourseOptionHint(const QString &courseTitle);
    Q_INVOKABLE static QString secondsEach(int seconds);
    Q_INVOKABLE static QString secondsShort(int seconds);
    Q_INVOKABLE static QString autoStartAfter(int minutes);
    Q_INVOKABLE static QString autoNextHint(int seconds);
    Q_INVOKABLE static QString autoStartIn(const QString &countdown);
    Q_INVOKABLE static QString autoRevealIn(const QString &countdown);
    Q_INVOKABLE static QString autoNextIn(const QString &countdown);
    Q_INVOKABLE static QString autoFinishIn(const QString &countdown);
    Q_INVOKABLE static QString runsCount(int count);
    Q_INVOKABLE static QString lastRun(const QString &relativeTime);
    Q_INVOKABLE static QString joinedOf(int joined, int invited);
    Q_INVOKABLE static QString tookPart(int count);
    Q_INVOKABLE static QString averageScore(const QString &percent);
    Q_INVOKABLE static QString correctPercent(const QString &percent);
    Q_INVOKABLE static QString questionOf(int number, int total);
    Q_INVOKABLE static QString answeredOf(int answered, int total);
    Q_INVOKABLE static QString correctAnswerIs(const QString &answer);
    Q_INVOKABLE static QString correctCount(int count);
    Q_INVOKABLE static QString wrongCount(int count);
    Q_INVOKABLE static QString noAnswerCount(int count);
    Q_INVOKABLE static QString points(int count);
    Q_INVOKABLE static QString streakValue(int count);
    Q_INVOKABLE static QString fastestValue(const QString &seconds);
    Q_INVOKABLE static QString sentAgain(int count);
    Q_INVOKABLE static QString reportSaved(const QString &filePath);
};
