#include "clumsy_hands.h"

#include "live/run_controller.h"
#include "window_driver.h"

#include <QTest>

#include <algorithm>
#include <array>

namespace {

constexpr std::array allSlips{SlipKind::PressWhileAway, SlipKind::DoublePress, SlipKind::HeldKey, SlipKind::CloseWhileAway,
                              SlipKind::ConfirmLeftOpen};

// The stage's main button of whatever view shows.
const std::array<const char *, 4> mainButtons{"lobby.start", "question.lock", "question.reveal", "question.next"};

bool waitsForTheHubToGo(SlipKind kind)
{
    return kind == SlipKind::PressWhileAway || kind == SlipKind::CloseWhileAway;
}

} // namespace

QString nameOf(const Slip &slip)
{
    switch (slip.kind) {
    case SlipKind::PressWhileAway:
        return QStringLiteral("press-away");
    case SlipKind::DoublePress:
        return QStringLiteral("double-press");
    case SlipKind::HeldKey:
        return QStringLiteral("held-key");
    case SlipKind::CloseWhileAway:
        return QStringLiteral("close-away");
    case SlipKind::ConfirmLeftOpen:
        return QStringLiteral("confirm-open");
    }
    return {};
}

std::vector<Slip> drawSlips(std::mt19937 &random, bool autoMode)
{
    const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Slip> slips;
    const int count = between(1, 2);
    for (int i = 0; i < count; ++i) {
        const SlipKind kind = allSlips[size_t(between(0, int(allSlips.size()) - 1))];
        // Nobody presses during a run in auto mode but to leave a question open.
        if (autoMode && kind != SlipKind::ConfirmLeftOpen && kind != SlipKind::CloseWhileAway)
            continue;
        slips.push_back({kind, between(0, 9000)});
    }
    std::sort(slips.begin(), slips.end(), [](const Slip &a, const Slip &b) { return a.atMs < b.atMs; });
    return slips;
}

ClumsyHands::ClumsyHands(QQuickWindow &window, RunController &run, std::vector<Slip> slips)
    : m_window(window)
    , m_run(run)
    , m_slips(std::move(slips))
{
}

void ClumsyHands::tick(qint64 sinceFirstQuestionMs)
{
    if (WindowDriver{&m_window}.find(QStringLiteral("error.retry"))) {
        click(QStringLiteral("error.retry"));
        click(QStringLiteral("error.retry"));
    }
    if (m_confirmOpen) {
        const bool moved = int(m_run.phase()) != m_confirmPhase || !m_run.live();
        if (moved || m_confirmSince.elapsed() > 15'000) {
            click(QStringLiteral("confirm.no"));
            m_confirmOpen = false;
        }
        return;
    }
    if (m_next < m_slips.size() && sinceFirstQuestionMs >= m_slips[m_next].atMs && play(m_slips[m_next])) {
        ++m_next;
        ++m_played;
    }
}

bool ClumsyHands::play(const Slip &slip)
{
    if (!m_run.live())
        return true;
    if (waitsForTheHubToGo(slip.kind) && m_run.online())
        return false;
    switch (slip.kind) {
    case SlipKind::PressWhileAway:
        for (const char *key : mainButtons)
            click(QString::fromLatin1(key));
        forwardKey(false);
        return true;
    case SlipKind::DoublePress:
        forwardKey(false);
        QTest::qWait(80);
        forwardKey(false);
        return true;
    case SlipKind::HeldKey:
        QTest::simulateEvent(&m_window, true, Qt::Key_PageDown, Qt::NoModifier, QString(), false);
        for (int i = 0; i < 60; ++i)
            forwardKey(true, 33);
        QTest::simulateEvent(&m_window, false, Qt::Key_PageDown, Qt::NoModifier, QString(), false);
        return true;
    case SlipKind::CloseWhileAway:
        if (click(QStringLiteral("stage.close"))) {
            QTest::qWait(300);
            click(QStringLiteral("confirm.no"));
        }
        return true;
    case SlipKind::ConfirmLeftOpen:
        if (m_run.phase() < RunPhase::Question)
            return false;
        if (click(QStringLiteral("stage.menu"))) {
            QTest::qWait(300);
            m_confirmOpen = click(QStringLiteral("stage.endNow"));
            m_confirmPhase = int(m_run.phase());
            m_confirmSince.start();
            if (!m_confirmOpen)
                QTest::keyClick(&m_window, Qt::Key_Escape);
        }
        return true;
    }
    return true;
}

bool ClumsyHands::click(const QString &key)
{
    const WindowDriver driver{&m_window};
    QQuickItem *item = driver.find(key);
    // A live screen may take the item away while the click waits for it to settle.
    return item && ViewActions::tryClick(&m_window, item);
}

void ClumsyHands::forwardKey(bool repeat, int delayMs)
{
    if (repeat) {
        QTest::simulateEvent(&m_window, true, Qt::Key_PageDown, Qt::NoModifier, QString(), true, delayMs);
        return;
    }
    QTest::keyClick(&m_window, Qt::Key_PageDown, Qt::NoModifier, delayMs);
}
