#pragma once

#include "app_export.h"
#include "sound_player.h"

#include <QSoundEffect>

// A player over QSoundEffect: the decoded sound stays loaded for the next cue.
class QB_APP_EXPORT EffectPlayer final : public SoundPlayer
{
public:
    explicit EffectPlayer(const QString &playerId);

    void stop() override;
    void play(const QUrl &asset) override;

private:
    QSoundEffect m_effect;
};
