#pragma once

// The sound effects as QML names them (`Sfx.Ding`), named here so that the effects themselves
// stay plain C++.

#include "sfx.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace SfxForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(Sfx)
QML_NAMED_ELEMENT(Sfx)
} // namespace SfxForeign
