/*
 * Plays one sound through QSoundEffect, throwing for a missing file and reporting a failed load
 * through onFailure.
 */
#include "effect_player.h"

#include <QFile>

EffectPlayer::EffectPlayer(const QString &playerId)
{
    m_effect.setObjectName(playerId);
    // onFailure is looked up when the status changes, as it is set only after construction.
    QObject::connect(&m_effect, &QSoundEffect::statusChanged, &m_effect, [this] {
        if (m_effect.status() == QSoundEffect::Error && onFailure)
            onFailure(QStringLiteral("cannot play ") + m_effect.source().toString());
    });
}

void EffectPlayer::stop()
{
    m_effect.stop();
}

void EffectPlayer::play(const QUrl &asset)
{
    if (m_effect.source() != asset) {
        // QFile wants ":/assets/sounds/ding.wav" where the address says
        // "qrc:/assets/sounds/ding.wav".
        const QString path = asset.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + asset.path() : asset.toLocalFile();
        if (!QFile::exists(path))
            throw std::runtime_error("missing asset " + asset.toString().toStdString());
        m_effect.setSource(asset);
    }
    // A sound still loading starts as soon as it is ready.
    m_effect.play();
}
