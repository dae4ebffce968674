/*
 * Holds the user interface wording in one stateless object that QML and C++ share. Fixed texts are
 * getters, which QML reads through the CONSTANT properties; texts with a value in them are static
 * functions, which QML calls by name when they are marked Q_INVOKABLE. The properties have no
 * change signal, so a binding reads such a text once and would not notice a switch of language at
 * run time. The object takes no decisions: the caller knows the state of the test and picks the
 * text that fits. A new fixed text for QML needs both a getter and a Q_PROPERTY line that names
 * it.
 */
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

    // Login.
    Q_PROPERTY(QString signInHeading READ signInHeading CONSTANT)
    Q_PROPERTY(QString signInHint READ signInHint CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString password READ password CONSTANT)
    Q_PROPERTY(QString showPassword READ showPassword CONSTANT)
    Q_PROPERTY(QString hidePassword READ hidePassword CONSTANT)
    Q_PROPERTY(QString enterEmailAndPassword READ enterEmailAndPassword CONSTANT)
    Q_PROPERTY(QString noCoaching READ noCoaching CONSTANT)
    Q_PROPERTY(QString brandTeacher READ brandTeacher CONSTANT)
    Q_PROPERTY(QString brandTagline READ brandTagline CONSTANT)
    Q_PROPERTY(QString brandTaglineMore READ brandTaglineMore CONSTANT)
    Q_PROPERTY(QString featureJoinPopup READ featureJoinPopup CONSTANT)
    Q_PROPERTY(QString featureTimedQuestions READ featureTimedQuestions CONSTANT)
    Q_PROPERTY(QString featureResultsShow READ featureResultsShow CONSTANT)
    Q_PROPERTY(QString makerLine READ makerLine CONSTANT)

    // Home.
    Q_PROPERTY(QString refresh READ refresh CONSTANT)
    Q_PROPERTY(QString liveTestsTab READ liveTestsTab CONSTANT)
    Q_PROPERTY(QString pastResultsTab READ pastResultsTab CONSTANT)
    Q_PROPERTY(QString mayNotRunLiveTests READ mayNotRunLiveTests CONSTANT)
    Q_PROPERTY(QString start READ start CONSTANT)
    Q_PROPERTY(QString pastResultsEmpty READ pastResultsEmpty CONSTANT)
    Q_PROPERTY(QString pastResultsEmptyHint READ pastResultsEmptyHint CONSTANT)
    Q_PROPERTY(QString allStudents READ allStudents CONSTANT)

    // Settings.
    Q_PROPERTY(QString sounds READ sounds CONSTANT)
    Q_PROPERTY(QString soundsHint READ soundsHint CONSTANT)
    Q_PROPERTY(QString signOutAfterTest READ signOutAfterTest CONSTANT)
    Q_PROPERTY(QString signOutAfterTestHint READ signOutAfterTestHint CONSTANT)
    Q_PROPERTY(QString textSize READ textSize CONSTANT)
    Q_PROPERTY(QString fullScreenF11 READ fullScreenF11 CONSTANT)
    Q_PROPERTY(QString switchCoaching READ switchCoaching CONSTANT)
    Q_PROPERTY(QString signOut READ signOut CONSTANT)

    // Batch picker and auto mode.
    Q_PROPERTY(QString whoTakesThisTest READ whoTakesThisTest CONSTANT)
    Q_PROPERTY(QString whoGetsIt READ whoGetsIt CONSTANT)
    Q_PROPERTY(QString joinPopupExplained READ joinPopupExplained CONSTANT)
    Q_PROPERTY(QString allStudentsOfCourse READ allStudentsOfCourse CONSTANT)
    Q_PROPERTY(QString allStudentsOfCourses READ allStudentsOfCourses CONSTANT)
    Q_PROPERTY(QString pickBatches READ pickBatches CONSTANT)
    Q_PROPERTY(QString noBatchesInCourse READ noBatchesInCourse CONSTANT)
    Q_PROPERTY(QString onlyPickedBatches READ onlyPickedBatches CONSTANT)
    Q_PROPERTY(QString selectAll READ selectAll CONSTANT)
    Q_PROPERTY(QString clear READ clear CONSTANT)
    Q_PROPERTY(QString openLobbyAndInvite READ openLobbyAndInvite CONSTANT)
    Q_PROPERTY(QString pickOneCourse READ pickOneCourse CONSTANT)
    Q_PROPERTY(QString autoTitle READ autoTitle CONSTANT)
    Q_PROPERTY(QString autoIntro READ autoIntro CONSTANT)
    Q_PROPERTY(QString autoReveal READ autoReveal CONSTANT)
    Q_PROPERTY(QString autoRevealHint READ autoRevealHint CONSTANT)
    Q_PROPERTY(QString autoNext READ autoNext CONSTANT)
    Q_PROPERTY(QString timeOnAnswer READ timeOnAnswer CONSTANT)
    Q_PROPERTY(QString firstQuestion READ firstQuestion CONSTANT)
    Q_PROPERTY(QString whenIPressStart READ whenIPressStart CONSTANT)
    Q_PROPERTY(QString wholeTestAlone READ wholeTestAlone CONSTANT)

    // Run screen, stage bar, lobby and auto status.
    Q_PROPERTY(QString reconnecting READ reconnecting CONSTANT)
    Q_PROPERTY(QString endTestNow READ endTestNow CONSTANT)
    Q_PROPERTY(QString cancelTest READ cancelTest CONSTANT)
    Q_PROPERTY(QString endNowTitle READ endNowTitle CONSTANT)
    Q_PROPERTY(QString endNowText READ endNowText CONSTANT)
    Q_PROPERTY(QString endAndShowResults READ endAndShowResults CONSTANT)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
    Q_PROPERTY(QString testCancelled READ testCancelled CONSTANT)
    Q_PROPERTY(QString leaveTitle READ leaveTitle CONSTANT)
    Q_PROPERTY(QString leaveText READ leaveText CONSTANT)
    Q_PROPERTY(QString leaveRun READ leaveRun CONSTANT)
    Q_PROPERTY(QString runCancelledText READ runCancelledText CONSTANT)
    Q_PROPERTY(QString backToLiveTests READ backToLiveTests CONSTANT)
    Q_PROPERTY(QString turnSoundsOn READ turnSoundsOn CONSTANT)
    Q_PROPERTY(QString muteSounds READ muteSounds CONSTANT)
    Q_PROPERTY(QString more READ more CONSTANT)
    Q_PROPERTY(QString presenterKeys READ presenterKeys CONSTANT)
    Q_PROPERTY(QString connectingToLiveTest READ connectingToLiveTest CONSTANT)
    Q_PROPERTY(QString lobbyLabel READ lobbyLabel CONSTANT)
    Q_PROPERTY(QString howStudentsJoin READ howStudentsJoin CONSTANT)
    Q_PROPERTY(QString howStudentsJoinText READ howStudentsJoinText CONSTANT)
    Q_PROPERTY(QString joinedHeading READ joinedHeading CONSTANT)
    Q_PROPERTY(QString waitingForStudents READ waitingForStudents CONSTANT)
    Q_PROPERTY(QString notJoinedYet READ notJoinedYet CONSTANT)
    Q_PROPERTY(QString sendInviteAgain READ sendInviteAgain CONSTANT)
    Q_PROPERTY(QString startQuestionOne READ startQuestionOne CONSTANT)
    Q_PROPERTY(QString nobodyJoinedTitle READ nobodyJoinedTitle CONSTANT)
    Q_PROPERTY(QString startAnywayText READ startAnywayText CONSTANT)
    Q_PROPERTY(QString startAnyway READ startAnyway CONSTANT)
    Q_PROPERTY(QString autoLabel READ autoLabel CONSTANT)
    Q_PROPERTY(QString autoPaused READ autoPaused CONSTANT)
    Q_PROPERTY(QString runningByItself READ runningByItself CONSTANT)
    Q_PROPERTY(QString startingWhenStudentJoins READ startingWhenStudentJoins CONSTANT)
    Q_PROPERTY(QString resumeAuto READ resumeAuto CONSTANT)
    Q_PROPERTY(QString pauseAuto READ pauseAuto CONSTANT)

    // Question view.
    Q_PROPERTY(QString lockNow READ lockNow CONSTANT)
    Q_PROPERTY(QString revealAnswer READ revealAnswer CONSTANT)
    Q_PROPERTY(QString nextQuestion READ nextQuestion CONSTANT)
    Q_PROPERTY(QString revealResults READ revealResults CONSTANT)
    Q_PROPERTY(QString answersLocked READ answersLocked CONSTANT)
    Q_PROPERTY(QString moreThanOneRight READ moreThanOneRight CONSTANT)
    Q_PROPERTY(QString studentsTypeANumber READ studentsTypeANumber CONSTANT)
    Q_PROPERTY(QString whoAnsweredWhat READ whoAnsweredWhat CONSTANT)
    Q_PROPERTY(QString nobody READ nobody CONSTANT)
    Q_PROPERTY(QString pictureMissing READ pictureMissing CONSTANT)

    // Results show, podium and result page.
    Q_PROPERTY(QString results READ results CONSTANT)
    Q_PROPERTY(QString skip READ skip CONSTANT)
    Q_PROPERTY(QString playAgain READ playAgain CONSTANT)
    Q_PROPERTY(QString fullLeaderboard READ fullLeaderboard CONSTANT)
    Q_PROPERTY(QString report READ report CONSTANT)
    Q_PROPERTY(QString nobodyTookPart READ nobodyTookPart CONSTANT)
    Q_PROPERTY(QString fastest READ fastest CONSTANT)
    Q_PROPERTY(QString longestStreak READ longestStreak CONSTANT)
    Q_PROPERTY(QString awards READ awards CONSTANT)
    Q_PROPERTY(QString questions READ questions CONSTANT)
    Q_PROPERTY(QString downloadReport READ downloadReport CONSTANT)
    Q_PROPERTY(QString playResultsShow READ playResultsShow CONSTANT)

    // The presenter view: the stage on a second screen, the teacher's console on this one.
    Q_PROPERTY(QString presenterView READ presenterView CONSTANT)
    Q_PROPERTY(QString presenterViewHint READ presenterViewHint CONSTANT)
    Q_PROPERTY(QString consoleOnlyYou READ consoleOnlyYou CONSTANT)
    Q_PROPERTY(QString swapScreens READ swapScreens CONSTANT)
    Q_PROPERTY(QString closeLeaderboard READ closeLeaderboard CONSTANT)
    Q_PROPERTY(QString consoleAnswer READ consoleAnswer CONSTANT)
    Q_PROPERTY(QString consoleConnection READ consoleConnection CONSTANT)
    Q_PROPERTY(QString consoleOnline READ consoleOnline CONSTANT)
    Q_PROPERTY(QString consoleTransport READ consoleTransport CONSTANT)
    Q_PROPERTY(QString consoleLastMessage READ consoleLastMessage CONSTANT)
    Q_PROPERTY(QString consoleReconnects READ consoleReconnects CONSTANT)
    Q_PROPERTY(QString stageBackOffer READ stageBackOffer CONSTANT)
    Q_PROPERTY(QString moveStageBack READ moveStageBack CONSTANT)
    Q_PROPERTY(QString endTestNowShort READ endTestNowShort CONSTANT)
    Q_PROPERTY(QString cancelTestShort READ cancelTestShort CONSTANT)
    Q_PROPERTY(QString consoleLobbyHint READ consoleLobbyHint CONSTANT)

public:
    // The default argument lets the QML engine create the singleton by itself, since it needs a
    // constructor that can be called with nothing. The parent serves only for ownership; no text
    // depends on it.
    explicit L10n(QObject *parent = nullptr);

    // Fixed, as the texts below are written in English. A view that formats numbers or dates can
    // use it to stay in line with the wording around them, whatever the language of the system is.
    QString localeName() const { return QStringLiteral("en"); }

    QString appTitle() const { return QStringLiteral("QuillBay Teacher"); }
    QString allCourses() const { return QStringLiteral("All courses"); }
    QString liveTestsEmpty() const { return QStringLiteral("No live tests yet"); }
    // The quotes around Live belong to the text and mark a name the teacher has to find on the web
    // admin. If the mode is called something else there, this hint has to follow, because nothing
    // links the two.
    QString liveTestsEmptyHint() const
    {
        return QStringLiteral("Create a test with mode \"Live\" on the web admin and publish it. It shows up here.");
    }
    // Gives the same words as whoAnsweredWhat() further down, through a property of its own. A new
    // wording has to be put in both places, or two views will name the same thing differently.
    QString whoAnswered() const { return QStringLiteral("Who answered what"); }
    // A bare heading without a figure. noAnswerCount() starts with the same two words and adds the
    // number, so 3 gives "No answer 3" there; keep the two alike.
    QString noAnswerHeader() const { return QStringLiteral("No answer"); }

    // The four states of a run, as words to show. The choice among them is left to the caller, so
    // a new state needs a new getter here as well as a new case where the state is turned into
    // text.
    QString statusLobby() const { return QStringLiteral("In lobby"); }
    QString statusRunning() const { return QStringLiteral("Running"); }
    QString statusFinished() const { return QStringLiteral("Finished"); }
    QString statusCancelled() const { return QStringLiteral("Cancelled"); }
    // Badge names carry no rule about who earns them. They are display words, so code should
    // compare the badge value itself and not these strings, which may be reworded.
    QString badgeGold() const { return QStringLiteral("Gold"); }
    QString badgeSilver() const { return QStringLiteral("Silver"); }
    QString badgeBronze() const { return QStringLiteral("Bronze"); }
    QString somethingWentWrong() const { return QStringLiteral("Something went wrong"); }
    // Says both what happened and what to do, so it can stand alone. Its last sentence uses the
    // words of signIn(), which helps the reader match the message to that label; reword them
    // together.
    QString signInExpired() const { return QStringLiteral("Your sign-in has expired. Sign in again."); }
    QString signIn() const { return QStringLiteral("Sign in"); }
    QString tryAgain() const { return QStringLiteral("Try again"); }
    QString keepGoing() const { return QStringLiteral("Keep going"); }
    // This and exitFullScreen() are a pair that names the action, not the present state. The
    // caller has to swap them: a window that already fills the screen needs the exit text.
    QString fullScreen() const { return QStringLiteral("Full screen"); }
    QString exitFullScreen() const { return QStringLiteral("Exit full screen"); }
    QString notFoundTitle() const { return QStringLiteral("Page not found"); }
    QString notFoundHint() const { return QStringLiteral("This page does not exist."); }
    QString goHome() const { return QStringLiteral("Go to home"); }

    QString leaderboard() const { return QStringLiteral("Leaderboard"); }
    QString close() const { return QStringLiteral("Close"); }
    QString open() const { return QStringLiteral("Open"); }
    // A sign instead of a word keeps the heading as narrow as the rank numbers under it. It has no
    // spoken meaning of its own, so a view that needs an accessible name must get that from
    // elsewhere.
    QString columnRank() const { return QStringLiteral("#"); }
    QString columnName() const { return QStringLiteral("Name"); }
    QString columnBadge() const { return QStringLiteral("Badge"); }
    QString columnPoints() const { return QStringLiteral("Points"); }
    // Capitalised because it stands alone as a heading. The same word comes in lower case from
    // correctWord(), for use inside a sentence, and with a number from correctCount(); these are
    // separate strings, so changing one leaves the others as they are.
    QString columnCorrect() const { return QStringLiteral("Correct"); }
    QString columnTime() const { return QStringLiteral("Time"); }

    QString signInHeading() const { return QStringLiteral("Sign in to run live tests"); }
    QString signInHint() const { return QStringLiteral("Use the same email and password as the QuillBay web admin."); }
    QString email() const { return QStringLiteral("Email"); }
    QString password() const { return QStringLiteral("Password"); }
    // Names what a press will do. While the password is hidden the caller shows this text, and
    // after the press it must change to hidePassword().
    QString showPassword() const { return QStringLiteral("Show password"); }
    QString hidePassword() const { return QStringLiteral("Hide password"); }
    QString enterEmailAndPassword() const { return QStringLiteral("Enter your email and password."); }
    QString noCoaching() const
    {
        // This is for an account that did sign in but has no coaching, which is a different case
        // from a wrong password or an expired sign-in. Trying again would not help, so the text
        // sends the teacher to the web admin instead.
        return QStringLiteral("This account is not part of a coaching yet. Open the QuillBay web admin to set it up.");
    }
    QString brandTeacher() const { return QStringLiteral("Teacher"); }
    // The brand text is split in two, with a full sentence in each getter. A view can therefore
    // show the first alone where room is short, and neither half needs a joining space or word.
    QString brandTagline() const { return QStringLiteral("Run live tests on the class panel."); }
    QString brandTaglineMore() const
    {
        return QStringLiteral("Students join from their phones, answer together, and see who wins.");
    }
    // Promises that no code is needed, as do joinPopupExplained() and howStudentsJoinText(). If
    // the way of joining changes, these three have to change together, and consoleLobbyHint()
    // should be checked too.
    QString featureJoinPopup() const { return QStringLiteral("Join popup, no code"); }
    QString featureTimedQuestions() const { return QStringLiteral("Timed questions"); }
    QString featureResultsShow() const { return QStringLiteral("Results show"); }
    QString makerLine() const { return QStringLiteral("QUILLBAY LEARNING PRIVATE LIMITED"); }

    QString refresh() const { return QStringLiteral("Refresh"); }
    QString liveTestsTab() const { return QStringLiteral("Live tests"); }
    QString pastResultsTab() const { return QStringLiteral("Past results"); }
    QString mayNotRunLiveTests() const
    {
        // The quoted words are the permission names the teacher has to pass on to an admin, and
        // the "or" says that one of them is enough. Keep the names and that rule equal to what the
        // access check asks for; this text does not enforce anything.
        return QStringLiteral("This account may not run live tests. Ask your admin for the \"Tests\" or \"Live host\" permission.");
    }
    QString start() const { return QStringLiteral("Start"); }
    // Empty-list texts come in pairs: a short title and a hint that tells how to fill the list.
    // liveTestsEmpty() and its hint follow the same pattern, so a new list should get both parts.
    QString pastResultsEmpty() const { return QStringLiteral("No results yet"); }
    QString pastResultsEmptyHint() const { return QStringLiteral("Run a live test and its result shows here."); }
    QString allStudents() const { return QStringLiteral("All students"); }

    QString sounds() const { return QStringLiteral("Sounds"); }
    QString soundsHint() const { return QStringLiteral("Ding, drum roll and applause on this panel"); }
    QString signOutAfterTest() const { return QStringLiteral("Sign out after each test"); }
    // Gives the reason for the setting rather than its effect, which the label signOutAfterTest()
    // already states. On a panel used by several teachers, the next one should not find the last
    // one's account open.
    QString signOutAfterTestHint() const { return QStringLiteral("For a shared classroom panel"); }
    QString textSize() const { return QStringLiteral("Text size"); }
    // Differs from fullScreen() by the key name in the text, set off by two spaces. Showing the
    // key does not bind it: if the shortcut moves to another key, this string has to be changed by
    // hand.
    QString fullScreenF11() const { return QStringLiteral("Full screen  (F11)"); }
    QString switchCoaching() const { return QStringLiteral("Switch coaching"); }
    QString signOut() const { return QStringLiteral("Sign out"); }

    QString whoTakesThisTest() const { return QStringLiteral("Who takes this test?"); }
    QString whoGetsIt() const { return QStringLiteral("Who gets it?"); }
    QString joinPopupExplained() const
    {
        return QStringLiteral("The students get a Join popup in the QuillBay app and a notification. No code needed.");
    }
    // One course and several courses have a text each, since no number is shown that could go
    // through the plural helper. The caller picks by the number of courses: 1 takes this one, 2 or
    // more take allStudentsOfCourses().
    QString allStudentsOfCourse() const { return QStringLiteral("All students of the course"); }
    QString allStudentsOfCourses() const { return QStringLiteral("All students of the courses"); }
    QString pickBatches() const { return QStringLiteral("Pick batches"); }
    QString noBatchesInCourse() const { return QStringLiteral("No batches in this course"); }
    QString onlyPickedBatches() const { return QStringLiteral("Only the students of the batches you pick"); }
    QString selectAll() const { return QStringLiteral("Select all"); }
    QString clear() const { return QStringLiteral("Clear"); }
    QString openLobbyAndInvite() const { return QStringLiteral("Open lobby and invite"); }
    // Sets a lower limit, not an exact number: despite the method's name, two or more courses also
    // meet the request.
    QString pickOneCourse() const { return QStringLiteral("Pick at least one course"); }
    QString autoTitle() const { return QStringLiteral("Run by itself"); }
    QString autoIntro() const
    {
        return QStringLiteral("Let the test go on without anyone at the panel. You can still take over during the test.");
    }
    QString autoReveal() const { return QStringLiteral("Show the answer by itself"); }
    // The 2 seconds are written into the text and not passed in. Whoever changes the delay before
    // the reveal must change this sentence too, unlike autoNextHint(), which receives its seconds
    // as an argument and follows the setting.
    QString autoRevealHint() const { return QStringLiteral("When the time is up, the right answer shows 2 seconds later."); }
    QString autoNext() const { return QStringLiteral("Next question by itself"); }
    QString timeOnAnswer() const { return QStringLiteral("Time on the answer"); }
    QString firstQuestion() const { return QStringLiteral("First question"); }
    // Worded from the teacher's side, as the counterpart of autoStartAfter(), which gives "By
    // itself after 5 minutes" for 5. The word Start repeats the label from start(), so a new label
    // there needs a new text here.
    QString whenIPressStart() const { return QStringLiteral("When I press Start"); }
    QString wholeTestAlone() const
    {
        // The second sentence sets the condition: the lobby must be open before the teacher walks
        // away. This text fits only when the start, the reveal and the next question are all
        // automatic, because otherwise the test would wait for a press.
        return QStringLiteral("The whole test runs by itself. Once the lobby is open you can leave the panel.");
    }

    // Run screen, stage bar, lobby and auto status.
    QString reconnecting() const { return QStringLiteral("Reconnecting…"); }
    // End and cancel are different acts in these texts, and the two words must not be mixed.
    // Ending skips the questions not yet asked and keeps results for the rest; cancelling stops
    // the test for the students and saves nothing. endNowText() and cancelText() spell this out
    // before the teacher confirms.
    QString endTestNow() const { return QStringLiteral("End test now"); }
    QString cancelTest() const { return QStringLiteral("Cancel test"); }
    QString endNowTitle() const { return QStringLiteral("End the test now?"); }
    QString endNowText() const
    {
        return QStringLiteral("The questions not asked yet are skipped. Results are saved for what was asked.");
    }
    QString endAndShowResults() const { return QStringLiteral("End and show results"); }
    QString cancelTitle() const { return QStringLiteral("Cancel this test?"); }
    // Must agree with runCancelledText(), which is worded for afterwards and also says that no
    // result was saved. If a cancelled run ever keeps its results, both sentences become untrue.
    QString cancelText() const { return QStringLiteral("The test ends for every student and no result is saved."); }
    QString testCancelled() const { return QStringLiteral("Test cancelled"); }
    QString leaveTitle() const { return QStringLiteral("Leave this test?"); }
    QString leaveText() const
    {
        // The compiler joins the two literals into one string, so the space after "stays" is
        // needed; without it the text would read "staysopen". Leaving is the third way out, beside
        // ending and cancelling: the server cannot be told anything, so the run goes on and can be
        // taken up again from Past results, the name that pastResultsTab() shows.
        return QStringLiteral("The panel cannot reach the live test server, so the test cannot be cancelled now. It stays "
                              "open for the students; open it again from Past results to take it up.");
    }
    QString leaveRun() const { return QStringLiteral("Leave"); }
    QString runCancelledText() const { return QStringLiteral("This run was cancelled. No result was saved."); }
    QString backToLiveTests() const { return QStringLiteral("Back to live tests"); }
    // Like the full-screen pair, this names the action: it belongs to a muted panel, and
    // muteSounds() to one with sound.
    QString turnSoundsOn() const { return QStringLiteral("Turn sounds on"); }
    QString muteSounds() const { return QStringLiteral("Mute sounds"); }
    QString more() const { return QStringLiteral("More"); }
    // Lists the keys for the reader but handles none of them, so it has to be kept in step with
    // the key handling. The arrow is not an ASCII character, and neither are the dots and ellipses
    // in nearby texts: the compiler must read this file in the encoding it was saved in, or they
    // come out garbled.
    QString presenterKeys() const { return QStringLiteral("Clicker: Page Down, → or Space for the next step"); }
    // Ends in the single ellipsis character, as reconnecting() and waitingForStudents() do, to
    // show that something is still going on. Use the same character, not three full stops, in new
    // texts of this kind.
    QString connectingToLiveTest() const { return QStringLiteral("Connecting to the live test…"); }
    QString lobbyLabel() const { return QStringLiteral("Lobby"); }
    QString howStudentsJoin() const { return QStringLiteral("How students join"); }
    QString howStudentsJoinText() const
    {
        return QStringLiteral("The invited students get a Join popup in the QuillBay app (inside the live class too) and a notification. They tap Join. No code needed.");
    }
    QString joinedHeading() const { return QStringLiteral("Joined"); }
    QString waitingForStudents() const { return QStringLiteral("Waiting for students to join…"); }
    QString notJoinedYet() const { return QStringLiteral("Not joined yet"); }
    QString sendInviteAgain() const { return QStringLiteral("Send again"); }
    // The 1 is part of the text, because a run leaves the lobby with its first question. Later
    // steps use nextQuestion(), which has no number.
    QString startQuestionOne() const { return QStringLiteral("Start · question 1"); }
    // First of three texts for one prompt: this states the situation, startAnywayText() asks, and
    // startAnyway() is the answer. The question makes little sense without this title, since
    // "anyway" refers back to it.
    QString nobodyJoinedTitle() const { return QStringLiteral("Nobody has joined yet"); }
    QString startAnywayText() const { return QStringLiteral("Start the first question anyway?"); }
    QString startAnyway() const { return QStringLiteral("Start anyway"); }
    QString autoLabel() const { return QStringLiteral("Auto"); }
    // Tells the teacher who has control now, while resumeAuto() offers the way back. The opposite
    // pair is runningByItself() with pauseAuto(), so a view that changes one text of a pair must
    // change the other.
    QString autoPaused() const { return QStringLiteral("Auto paused: you are in control"); }
    QString runningByItself() const { return QStringLiteral("Running by itself"); }
    // For an automatic start that waits for a person and not for a clock, so there is no time to
    // show. Once a countdown is known, autoStartIn() gives the text with the time in it.
    QString startingWhenStudentJoins() const { return QStringLiteral("Starting when a student joins"); }
    QString resumeAuto() const { return QStringLiteral("Resume auto"); }
    QString pauseAuto() const { return QStringLiteral("Pause auto"); }

    // Question view.
    QString lockNow() const { return QStringLiteral("Lock now"); }
    // Static, so C++ can write L10n::revealAnswer() without having the singleton at hand. The
    // property still works, as a static function may also be called through an object. The getters
    // that are not static need an instance.
    static QString revealAnswer() { return QStringLiteral("Reveal answer"); }
    QString nextQuestion() const { return QStringLiteral("Next question"); }
    QString revealResults() const { return QStringLiteral("Reveal results"); }
    QString answersLocked() const { return QStringLiteral("Answers locked"); }
    QString moreThanOneRight() const { return QStringLiteral("More than one answer is right"); }
    static QString studentsTypeANumber() { return QStringLiteral("Students type a number"); }
    QString whoAnsweredWhat() const { return QStringLiteral("Who answered what"); }
    QString nobody() const { return QStringLiteral("Nobody"); }
    QString pictureMissing() const { return QStringLiteral("The picture could not be loaded"); }
    // Spoken names of the live figures.
    Q_INVOKABLE static QString answeredSpoken(int count, int of)
    {
        // Uses "of" where answeredOf() has a slash, because a slash is awkward when read aloud.
        // With 5 and 30 this gives "Answered 5 of 30" and the other "Answered 5 / 30"; here too
        // the first arg() fills the lower marker.
        return QStringLiteral("Answered %1 of %2").arg(count).arg(of);
    }
    Q_INVOKABLE static QString secondsLeft(int seconds);
    // The wording is the same for one and for many, "1 picked" and "5 picked", so no plural rule
    // is needed. It is neither a property nor invokable, which leaves it to C++ callers; the two
    // words below are reached in the same way.
    static QString pickedCount(int count) { return QStringLiteral("%1 picked").arg(count); }
    static QString correctWord() { return QStringLiteral("correct"); }
    static QString wrongWord() { return QStringLiteral("wrong"); }

    // Results show, podium and result page.
    QString results() const { return QStringLiteral("Results"); }
    QString skip() const { return QStringLiteral("Skip"); }
    QString playAgain() const { return QStringLiteral("Play again"); }
    QString fullLeaderboard() const { return QStringLiteral("Full leaderboard"); }
    QString report() const { return QStringLiteral("Report"); }
    // Covers the run without students in a full sentence. tookPart() passes no wording for zero,
    // unlike runsCount(), so the caller should choose this text when the count is 0.
    QString nobodyTookPart() const { return QStringLiteral("Nobody took part in this run."); }
    // A label whose figure comes from fastestValue(), just as longestStreak() goes with
    // streakValue(). Together they read "Fastest" and "4.2 s per correct answer", so the unit must
    // not be added to the label.
    QString fastest() const { return QStringLiteral("Fastest"); }
    QString longestStreak() const { return QStringLiteral("Longest streak"); }
    QString awards() const { return QStringLiteral("Awards"); }
    QString questions() const { return QStringLiteral("Questions"); }
    QString downloadReport() const { return QStringLiteral("Download report"); }
    QString playResultsShow() const { return QStringLiteral("Play results show"); }
    // "1st, Asha Verma, 980 points"
    Q_INVOKABLE static QString placeName(int place, const QString &name, int points);

    // The functions from here on take their values as arguments, so a QML binding that calls one
    // is worked out again when an argument changes. They need no signal from this object for that.
    Q_INVOKABLE static QString questionsCount(int count);
    Q_INVOKABLE static QString selectedSummary(int batches, int students);
    Q_INVOKABLE static QString studentsCount(int count);
    Q_INVOKABLE static QString wholeCourseSummary(const QString &courseTitle);
    Q_INVOKABLE static QString wholeCourseOptionHint(const QString &courseTitle);
    // Three forms for seconds: this one for the time per question, 20 giving "20 s each";
    // secondsShort() for the bare "20 s"; and secondsLeft() for the full words. The unit "s" has
    // no plural, so the first two skip the plural rule.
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
    // Takes text and not a number, so rounding and the decimal sign are settled by the caller. The
    // % sign is added here and in correctPercent(); passing it in as well would show it twice.
    Q_INVOKABLE static QString averageScore(const QString &percent);
    Q_INVOKABLE static QString correctPercent(const QString &percent);
    Q_INVOKABLE static QString questionOf(int number, int total);
    Q_INVOKABLE static QString answeredOf(int answered, int total);
    Q_INVOKABLE static QString correctAnswerIs(const QString &answer);
    // "A" for the first option, "B" for the second, ...
    Q_INVOKABLE static QString optionLetter(int index);
    // This and the next two put the label before the figure, so 0 reads well without a special
    // case: "Wrong 0". They do not check that the three counts add up to the number of students.
    Q_INVOKABLE static QString correctCount(int count);
    Q_INVOKABLE static QString wrongCount(int count);
    Q_INVOKABLE static QString noAnswerCount(int count);
    // The short form, 980 giving "980 pts", for places where room is tight. placeName() writes the
    // word out and therefore has to tell 1 point from several.
    Q_INVOKABLE static QString points(int count);
    Q_INVOKABLE static QString streakValue(int count);
    // Text rather than a number, since the value may have a fraction: "4.2" gives "4.2 s per
    // correct answer". Pass the digits alone, as the unit is added here.
    Q_INVOKABLE static QString fastestValue(const QString &seconds);
    Q_INVOKABLE static QString sentAgain(int count);
    Q_INVOKABLE static QString reportSaved(const QString &filePath);

    // The presenter view.
    static QString presenterView() { return QStringLiteral("Presenter view on a second screen"); }
    static QString presenterViewHint() { return QStringLiteral("The class sees the stage; this screen shows your console"); }
    static QString consoleOnlyYou() { return QStringLiteral("Only you see this screen"); }
    static QString swapScreens() { return QStringLiteral("Swap screens"); }
    static QString consoleAnswer() { return QStringLiteral("Answer"); }
    static QString consoleConnection() { return QStringLiteral("Connection"); }
    static QString consoleOnline() { return QStringLiteral("Online"); }
    static QString consoleTransport() { return QStringLiteral("Transport"); }
    static QString consoleLastMessage() { return QStringLiteral("Last message"); }
    static QString consoleReconnects() { return QStringLiteral("Reconnects"); }
    static QString stageBackOffer()
    {
        // Names the S key, as moveStageBack() does in brackets. Both texts must follow if the
        // shortcut changes.
        return QStringLiteral("The second screen is there again: press S to move the stage there");
    }
    static QString moveStageBack() { return QStringLiteral("Stage to the other screen (S)"); }
    // Shorter than endTestNow() by one word, for a tight layout. cancelTestShort() has the same
    // wording as cancelTest() but its own property, so one can be reworded without touching the
    // other.
    static QString endTestNowShort() { return QStringLiteral("End now"); }
    static QString cancelTestShort() { return QStringLiteral("Cancel test"); }
    static QString consoleLobbyHint() { return QStringLiteral("Students join from the QuillBay app"); }
    // The opposite of consoleOnline(). This text, the three transport names below and the texts
    // from answerComesWithReveal() to nothingHeardYet() have no property, so QML cannot read them
    // here; C++ code has to pick one and hand it on.
    static QString notConnected() { return QStringLiteral("Not connected"); }
    static QString transportWebSockets() { return QStringLiteral("WebSockets"); }
    static QString transportServerSentEvents() { return QStringLiteral("Server-Sent Events"); }
    static QString transportLongPolling() { return QStringLiteral("Long polling"); }
    static QString closeLeaderboard() { return QStringLiteral("Close leaderboard"); }
    // Explains an empty answer before the reveal, when it is expected. answerNotGiven() is for an
    // answer that is still absent when it should be known; mixing them up would make a normal wait
    // look like a gap in the data, or the other way round.
    static QString answerComesWithReveal() { return QStringLiteral("The hub tells the right answer only at the reveal"); }
    static QString answerNotGiven() { return QStringLiteral("The hub named no right answer"); }
    static QString nextFirstQuestion() { return QStringLiteral("Next: question 1"); }
    static QString nextResults() { return QStringLiteral("Next: the results"); }
    // Stands in for nextQuestionOf() when the number is not known. Both end with the same words
    // about the text coming later, so change them together. nextFirstQuestion() and nextResults()
    // cover the two ends of the run.
    static QString nextQuestionUnnumbered() { return QStringLiteral("Next: another question; its text comes when it opens"); }
    // Fills the place of a time while no message has come in. After the first one, secondsAgo()
    // has a value to show, such as "12 s ago".
    static QString nothingHeardYet() { return QStringLiteral("Nothing yet"); }
    Q_INVOKABLE static QString nextQuestionOf(int number, int total);
    // In the past tense, for a question that is over: 0 gives "Everyone answered".
    // notAnsweredYet() is for one still open, where the number can go down, and it adds that the
    // names come with the reveal.
    Q_INVOKABLE static QString notAnsweredCount(int count);
    Q_INVOKABLE static QString notAnsweredYet(int count);
    Q_INVOKABLE static QString secondsAgo(int seconds);
};
