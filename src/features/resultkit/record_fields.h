#pragma once

#include <QVariant>

// A field of a record handed over from QML: a record type (gadget) or a plain JS object.
QVariant fieldOf(const QVariant &record, const char *name);
