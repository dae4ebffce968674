#pragma once

#include "core/app_config.h"
#include "memory_key_value_store.h"
#include "qml_warnings.h"
#include "shell/services.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// A window with the app's QML module and no container, for loading one view with fake inputs
// and finding its parts by identity key: what a component below the pages needs it gets from
// the test, as its page would give it.
class ComponentHarness
{
public:
    explicit ComponentHarness(QSize size = {1200, 800})
    {
        failOnQmlWarnings();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window.resize(size);
        window.setColor(Qt::white);
    }

    // Builds `qml` (which imports what it needs) and puts it in the window, filling it.
    QQuickItem *load(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/harness/View.qml")));
        QObject *made = component.create();
        if (!made) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        auto *item = qobject_cast<QQuickItem *>(made);
        item->setParent(&window);
        item->setParentItem(window.contentItem());
        item->setSize(window.size());
        return item;
    }

    bool show()
    {
        window.show();
        window.requestActivate();
        return QTest::qWaitForWindowActive(&window);
    }

    // By identity key, in the object tree and in the item tree (list delegates have no
    // object parent).
    template<typename T = QObject>
    T *find(const QString &key) const
    {
        if (T *found = window.findChild<T *>(key))
            return found;
        return qobject_cast<T *>(findItem(window.contentItem(), key));
    }

    static QQuickItem *findItem(QQuickItem *from, const QString &key)
    {
        if (!from)
            return nullptr;
        if (from->objectName() == key)
            return from;
        const auto children = from->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = findItem(child, key))
                return found;
        }
        return nullptr;
    }

    // The item's centre, in window coordinates.
    static QPoint centreOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    void click(QQuickItem *item) { QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(item)); }

    QQmlEngine engine;
    QQuickWindow window;
};

// The services live longer than the window, whose items may still read them as they go.
struct ServicesHolder {
    explicit ServicesHolder(AppConfig config)
        : providers(std::move(config),
                    StartValues{.store = std::make_shared<MemoryKeyValueStore>(), .settings = {}, .session = {}})
    {
    }
    Services providers;
};

// A component harness whose engine also has a container of its own, for views that read it.
class ViewHarness : private ServicesHolder, public ComponentHarness
{
public:
    explicit ViewHarness(QSize size = {1200, 800}, AppConfig config = {})
        : ServicesHolder(std::move(config))
        , ComponentHarness(size)
    {
        providers.attachTo(engine);
    }

    using ServicesHolder::providers;
};
