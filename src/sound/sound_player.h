#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// One audio player for one effect. Failures that are known at once are thrown; failures that
// show up later (a file that does not decode, a lost audio device) go to `onFailure`.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void stop() = 0;
    virtual void play(const QUrl &asset) = 0;
    std::function<void(const QString &failure)> onFailure;
};

// Makes the player with the given id ("qb-ding").
using SoundPlayerFactory = std::function<std::unique_ptr<SoundPlayer>(const QString &playerId)>;
