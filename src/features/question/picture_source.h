#pragma once

#include "app_export.h"
#include "core/app_config.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QUrl>

// Where a question's picture loads from: what the question view needs of the program's
// configuration. Given by the program.
class QB_APP_EXPORT PictureSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by the program")

public:
    explicit PictureSource(AppConfig config, QObject *parent = nullptr)
        : QObject(parent)
        , m_config(std::move(config))
    {
    }

    // Empty for a question without a picture.
    Q_INVOKABLE QUrl urlOf(const QString &address) const { return address.isEmpty() ? QUrl() : m_config.mediaUrl(address); }

private:
    const AppConfig m_config;
};
