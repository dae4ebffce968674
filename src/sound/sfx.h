#pragma once

#include "app_export.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QUrl>

// The cue sounds of a live run. Views name them as `Sfx.Ding`, `Sfx.Tick`…
namespace Sfx {
Q_NAMESPACE_EXPORT(QB_APP_EXPORT)

enum Effect { Ding, Lock, Tick, Whoosh, Drumroll, Fanfare, Applause };
Q_ENUM_NS(Effect)

// "ding", "drumroll"…: the name in player ids and diagnostic lines.
QB_APP_EXPORT QString name(Effect effect);
// "ding.wav"…
QB_APP_EXPORT QString fileName(Effect effect);
// The asset "assets/sounds/" + file name, as a resource address.
QB_APP_EXPORT QUrl asset(Effect effect);
} // namespace Sfx
