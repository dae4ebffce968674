/*
 * Plays cues through one lazily made player per effect. play() asks for mute, finds or makes the
 * player, then restarts it; what a player throws at once is caught here, and what fails later
 * comes back through onFailure, both ending in the same log line.
 */
#include "audio_sound_board.h"

#include "effect_player.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSound, "qb.sound")

namespace {

void logFailure(Sfx::Effect effect, const QString &failure)
{
    qCDebug(lcSound).noquote() << QStringLiteral("Sound ") + Sfx::name(effect) + QStringLiteral(": ") + failure;
}

} // namespace

AudioSoundBoard::AudioSoundBoard(std::function<bool()> isMuted, SoundPlayerFactory makePlayer, QObject *parent)
    : SoundBoard(parent)
    , m_isMuted(std::move(isMuted))
    , m_makePlayer(std::move(makePlayer))
{
}

AudioSoundBoard::~AudioSoundBoard() = default;

SoundPlayer &AudioSoundBoard::playerFor(Sfx::Effect effect)
{
    for (auto &[known, player] : m_players) {
        if (known == effect)
            return *player;
    }
    auto player = m_makePlayer(QStringLiteral("qb-") + Sfx::name(effect));
    // Thrown before anything is stored, so the next cue of this effect asks the factory again.
    if (!player)
        throw std::runtime_error("no audio player");
    player->onFailure = [effect](const QString &failure) { logFailure(effect, failure); };
    // The reference is to the player on the heap, so it stays valid when the vector grows.
    return *m_players.emplace_back(effect, std::move(player)).second;
}

void AudioSoundBoard::play(Sfx::Effect effect)
{
    if (m_isMuted())
        return;
    try {
        SoundPlayer &player = playerFor(effect);
        // Stopped first so that a cue repeated while it still sounds starts from its beginning.
        player.stop();
        player.play(Sfx::asset(effect));
    } catch (const std::exception &failure) {
        logFailure(effect, QString::fromUtf8(failure.what()));
    }
}

void AudioSoundBoard::stopAll()
{
    for (auto &[effect, player] : m_players) {
        try {
            player->stop();
        } catch (const std::exception &) {
            // One player that cannot stop must not keep the others playing.
        }
    }
}

SoundPlayerFactory AudioSoundBoard::effectPlayers()
{
    return [](const QString &playerId) { return std::make_unique<EffectPlayer>(playerId); };
}
