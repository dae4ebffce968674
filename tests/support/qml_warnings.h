#pragma once

#include <QRegularExpression>
#include <QTest>

// Fails the running test function on any QML error a page can log while it is opened, driven
// and left: a script reading what is not there, a value of the wrong type, a page or a
// component that cannot be made, a binding that loops.
inline void failOnQmlWarnings()
{
    static const QRegularExpression errors(
        QStringLiteral(
        "TypeError|ReferenceError|Cannot read property|Unable to assign|is not a type|Cannot instantiate|"
        "unavailable|Cannot assign|[Bb]inding loop|is not defined|Required property"));
    QTest::failOnWarning(errors);
}
