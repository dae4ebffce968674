/*
 * Runs the sound board against fake players, so its decisions can be read as text without an audio
 * device. A cue enters through the board, which consults the mute callback and asks the factory
 * for a player; the fakes then write their stops and plays to one shared journal that the tests
 * compare. Two tests go past the board, to the asset files and to the real player.
 */
#include "sound/audio_sound_board.h"
#include "sound/effect_player.h"
#include "test_main.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTest>

namespace {

// Records what the board asked of its players, in one shared journal.
struct Journal {
    QStringList created;
    QStringList calls;
    // Holds full player ids such as "qb-whoosh", and must be filled before the cue that should
    // fail.
    QStringList failingPlays; // player ids whose play throws
};

class FakePlayer final : public SoundPlayer
{
public:
    FakePlayer(QString id, Journal &journal)
        : m_id(std::move(id))
        , m_journal(journal)
    {
    }
    void stop() override { m_journal.calls << m_id + QStringLiteral(" stop"); }
    void play(const QUrl &asset) override
    {
        // Throws before the journal line is written, so a failed play leaves no "play" entry.
        if (m_journal.failingPlays.contains(m_id))
            throw std::runtime_error("device gone");
        m_journal.calls << m_id + QStringLiteral(" play ") + asset.toString();
    }

private:
    QString m_id;
    Journal &m_journal;
};

// The board is declared last so that it is destroyed first, while the journal its players refer to
// still exists. Its callbacks capture this, so a fixture must stay where it was built.
struct Fixture {
    Journal journal;
    bool muted = false;
    std::vector<SoundPlayer *> players;
    AudioSoundBoard board{[this] { return muted; },
                          [this](const QString &id) {
                              journal.created << id;
                              auto player = std::make_unique<FakePlayer>(id, journal);
                              // Noted before ownership leaves with the return; the raw pointer is
                              // valid only while the player lives.
                              players.push_back(player.get());
                              return player;
                          }};
};

} // namespace

class TestSoundBoard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The failure tests expect debug messages, and a message expected but never logged fails the
    // test.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("qb.sound.debug=true")); }

    void assets()
    {
        QCOMPARE(Sfx::asset(Sfx::Drumroll), QUrl(QStringLiteral("qrc:/assets/sounds/drumroll.wav")));
        for (int effect = Sfx::Ding; effect <= Sfx::Applause; ++effect) {
            // QFile wants ":/assets/sounds/ding.wav" where the URL says
            // "qrc:/assets/sounds/ding.wav".
            const QString path = QLatin1Char(':') + Sfx::asset(Sfx::Effect(effect)).path();
            QVERIFY2(QFile::exists(path), qPrintable(path));
        }
    }

    void theRealPlayerRefusesAMissingAsset()
    {
        EffectPlayer player(u"qb-test"_qs);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, player.play(QUrl(u"qrc:/assets/sounds/none.wav"_qs)));
    }

    void mutedCreatesNoPlayer()
    {
        Fixture f;
        f.muted = true;
        f.board.play(Sfx::Ding);
        f.board.stopAll();
        QVERIFY(f.journal.created.isEmpty());
        QVERIFY(f.journal.calls.isEmpty());
    }

    void muteIsReadAtEachCue()
    {
        Fixture f;
        f.board.play(Sfx::Ding);
        f.muted = true;
        f.board.play(Sfx::Ding);
        f.muted = false;
        f.board.play(Sfx::Ding);
        QCOMPARE(f.journal.calls.count(u"qb-ding play qrc:/assets/sounds/ding.wav"_qs), 2);
    }

    void repeatedEffectRestartsOnOnePlayer()
    {
        Fixture f;
        for (int i = 0; i < 5; ++i)
            f.board.play(Sfx::Tick);
        QCOMPARE(f.journal.created, QStringList{u"qb-tick"_qs});
        QStringList expected;
        for (int i = 0; i < 5; ++i)
            expected << u"qb-tick stop"_qs << u"qb-tick play qrc:/assets/sounds/tick.wav"_qs;
        QCOMPARE(f.journal.calls, expected);
    }

    void differentEffectsHaveTheirOwnPlayers()
    {
        Fixture f;
        f.board.play(Sfx::Ding);
        f.board.play(Sfx::Lock);
        QCOMPARE(f.journal.created, (QStringList{u"qb-ding"_qs, u"qb-lock"_qs}));
        // The lock did not stop the ding: both are sounding.
        QCOMPARE(f.journal.calls.last(), u"qb-lock play qrc:/assets/sounds/lock.wav"_qs);
        // This single stop is the one that precedes the ding's own play; a second would mean the
        // lock had cut it off.
        QCOMPARE(f.journal.calls.count(u"qb-ding stop"_qs), 1);
    }

    void stopAllInCreationOrder()
    {
        Fixture f;
        f.board.stopAll();
        QVERIFY(f.journal.calls.isEmpty());
        f.board.play(Sfx::Fanfare);
        f.board.play(Sfx::Ding);
        f.board.play(Sfx::Fanfare);
        // Drops the stops that play itself makes, leaving only those of stopAll. The repeated
        // fanfare keeps its first place in the order.
        f.journal.calls.clear();
        f.board.stopAll();
        QCOMPARE(f.journal.calls, (QStringList{u"qb-fanfare stop"_qs, u"qb-ding stop"_qs}));
    }

    void aFailureIsLoggedAndLaterEffectsStillPlay()
    {
        Fixture f;
        f.journal.failingPlays << u"qb-whoosh"_qs;
        QTest::ignoreMessage(QtDebugMsg, "Sound whoosh: device gone");
        f.board.play(Sfx::Whoosh);
        f.board.play(Sfx::Applause);
        QVERIFY(f.journal.calls.contains(u"qb-applause play qrc:/assets/sounds/applause.wav"_qs));
    }

    void aLateFailureIsLogged()
    {
        Fixture f;
        f.board.play(Sfx::Ding);
        QCOMPARE(f.players.size(), size_t(1));
        QTest::ignoreMessage(QtDebugMsg, "Sound ding: cannot decode");
        // Reports the failure after play has returned, when there is no exception left to catch.
        f.players.front()->onFailure(u"cannot decode"_qs);
    }
};

QB_TEST_GUILESS_MAIN(TestSoundBoard)
#include "test_sound_board.moc"
