#pragma once

#include "sound_board.h"
#include "sound_player.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Sound board over one player per effect, made on the first unmuted cue of that effect and
// kept for the life of the process. A repeated effect restarts on its own player; different
// effects overlap. Mute is asked at every cue, so a change counts from the next one.
class QB_APP_EXPORT AudioSoundBoard : public SoundBoard
{
    Q_OBJECT

public:
    AudioSoundBoard(std::function<bool()> isMuted, SoundPlayerFactory makePlayer, QObject *parent = nullptr);
    ~AudioSoundBoard() override;

    void play(Sfx::Effect effect) override;
    void stopAll() override;

    // The production factory: a QSoundEffect per player.
    static SoundPlayerFactory effectPlayers();

private:
    SoundPlayer &playerFor(Sfx::Effect effect);

    std::function<bool()> m_isMuted;
    SoundPlayerFactory m_makePlayer;
    std::vector<std::pair<Sfx::Effect, std::unique_ptr<SoundPlayer>>> m_players; // in creation order
};
