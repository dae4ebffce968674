#pragma once

#include "app_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <optional>

// One page of the navigation stack: what the router matched and what the page is given.
struct QB_APP_EXPORT RoutePage {
    Q_GADGET
    QML_VALUE_TYPE(routePage)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString location MEMBER location CONSTANT)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(QVariantMap params MEMBER params CONSTANT)
    Q_PROPERTY(QVariantMap query MEMBER query CONSTANT)
    Q_PROPERTY(QVariant value MEMBER value CONSTANT)
    Q_PROPERTY(QStringList services MEMBER services CONSTANT)
    Q_PROPERTY(bool onStage READ onStage CONSTANT)

public:
    QString name; // the page, e.g. "HomeScreen"; "NotFound" when nothing matched
    QString location; // as navigated to
    QString source; // the page's QML file, by its address
    QVariantMap params; // path parameters, decoded
    QVariantMap query; // query parameters, decoded
    QVariant value; // the record handed along, only when of the page's type; else invalid
    QStringList services; // the program's services the page takes, by their names

    bool isLogin() const;
    // Drawn on the dark classroom stage, read from across the room.
    bool onStage() const;
};

struct QB_APP_EXPORT Route {
    // The address of `file` in the QML module QuillBay.Teacher.<module>, for `source`.
    static QString pageOf(const QString &module, const QString &file);
    // The services a page takes, by their names: Route::names({"router", "session"}).
    static QStringList names(std::initializer_list<const char *> services);

    QString pattern; // "/start/:testId"
    QString name;
    QString source;
    QMetaType valueType; // the record type a page accepts; invalid for none
    // The value a page gets when the navigation carried none of its type.
    std::function<QVariant(const QVariantMap &params)> fallbackValue;
    // The program's services the page takes as properties of the same names.
    QStringList services;
};

// The pages the program has, by path pattern. Each feature gives the routes of its pages and
// the program composes the table (shell/app_routes); routing knows only how to match one.
class QB_APP_EXPORT RouteTable
{
public:
    RouteTable(QList<Route> routes, QString notFoundSource, QStringList notFoundServices = {});

    const QList<Route> &routes() const { return m_routes; }
    // The page for `location` with `value` handed along; the not-found page when nothing matches.
    RoutePage match(const QString &location, const QVariant &value = {}) const;

private:
    QList<Route> m_routes;
    QString m_notFoundSource;
    QStringList m_notFoundServices;
};
