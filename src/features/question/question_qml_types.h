#pragma once

// Who answered what, as QML names its kinds (`WhoAnsweredKind.Correct`), named here so that the
// groups themselves stay plain C++.

#include "who_answered.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace WhoAnsweredKindForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(WhoAnsweredKind)
QML_NAMED_ELEMENT(WhoAnsweredKind)
} // namespace WhoAnsweredKindForeign
