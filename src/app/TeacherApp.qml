import QtQuick
import QtQuick.Controls
import QuillBay.Teacher

// The root view: theme, text scale, the full-screen key and the router's page stack.
// Start-up sizes, places and shows it.
ApplicationWindow {
    id: root

    objectName: "app.window"
    visible: false
    title: L10n.appTitle
    color: Qb.page

    // The theme's colour roles for the standard controls; our own controls draw with the
    // tokens directly. Light only.
    palette {
        window: Qb.page
        windowText: Qb.ink
        base: "white"
        alternateBase: Qb.page
        text: Qb.ink
        button: Qb.brand
        buttonText: "white"
        highlight: Qb.brand
        highlightedText: "white"
        placeholderText: Qb.inkMuted
        mid: Qb.line
        dark: Qb.inkFaint
        light: "white"
        toolTipBase: Qb.navy
        toolTipText: "white"
    }
    font: Qb.text.bodyMedium.font

    // Every text role follows the user's text size on top of the system's own factor.
    Binding {
        target: Qb.text
        property: "scale"
        value: Qb.text.platformScale * App.settings.textScale
    }

    // F11 alone toggles full screen; a held key's repeats count as presses. Ctrl+F11 and
    // the like are other sequences and do nothing.
    Shortcut {
        objectName: "app.fullScreenKey"
        sequence: "F11"
        context: Qt.ApplicationShortcut
        autoRepeat: true
        onActivated: FullScreen.toggleFullScreen(root)
    }

    // Lists and scrollable areas already follow a mouse drag as they follow a finger.
    StackView {
        id: pages
        objectName: "app.pages"
        anchors.fill: parent

        Component.onCompleted: replace(null, root.pageOf(App.router.current), {}, StackView.Immediate)
    }

    Connections {
        target: App.router
        function onNavigated(change, page) {
            const next = root.pageOf(page)
            switch (change) {
            case Router.Push:
                pages.push(next)
                break
            case Router.Replace:
                pages.replace(next)
                break
            case Router.Pop:
                pages.pop()
                break
            default:
                pages.replace(null, next)
            }
        }
    }

    Component {
        id: missingPage
        NotFoundPage {}
    }

    // The page of a route, given its parameters and its handed value.
    function pageOf(page) {
        const component = Qt.createComponent(Qt.resolvedUrl("../" + page.source))
        const properties = { route: page }
        if (component.status === Component.Ready)
            return component.createObject(null, properties) || missingPage.createObject(null, properties)
        console.warn("Page", page.name, "unavailable:", component.errorString())
        return missingPage.createObject(null, properties)
    }
}
