import QtQuick
import QtQuick.Controls
import QuillBay.Teacher.L10n
import QuillBay.Teacher.Navigation
import QuillBay.Teacher.Shell
import QuillBay.Teacher.Ui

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

    // Every text role follows the user's text size on top of the system's own factor; on
    // the stage a small window lowers it so that the class sees every option.
    // With the stage on a screen of its own the smaller of the two windows sets the room, so
    // that a projector smaller than the laptop still shows every option.
    readonly property size stageRoom: pages.currentItem && pages.currentItem.stageRoom !== undefined
                                      ? pages.currentItem.stageRoom : Qt.size(0, 0)
    Binding {
        target: Qb.text
        property: "scale"
        value: Qb.text.platformScale
               * Qb.text.pageScale(Services.settings.textScale, Services.router.current.onStage,
                                   root.stageRoom.width > 0 ? Math.min(root.width, root.stageRoom.width) : root.width,
                                   root.stageRoom.height > 0 ? Math.min(root.height, root.stageRoom.height) : root.height)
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
    // The stack makes every page itself, so a page that leaves it is destroyed at once, with
    // its controllers, timers and connections.
    StackView {
        id: pages
        objectName: "app.pages"
        anchors.fill: parent
        // A persistent notice ("Report saved") keeps its place at the bottom of every page;
        // the stage keeps the whole window and its own actions clear of it.
        anchors.bottomMargin: Services.router.current.onStage ? 0 : Ui.noticeInset

        Component.onCompleted: root.show(Router.Reset, Services.router.current)
    }

    Connections {
        target: Services.router
        function onNavigated(change, page) {
            root.show(change, page)
        }
    }

    Component {
        id: missingPage
        NotFoundPage {}
    }

    function show(change, page) {
        // A page takes the route it shows and the program's services its route names.
        const properties = { route: page }
        for (const name of page.services)
            properties[name] = Services[name]
        switch (change) {
        case Router.Push:
            pages.push(root.componentOf(page), properties, StackView.Immediate)
            break
        case Router.Replace:
            pages.replace(root.componentOf(page), properties, StackView.Immediate)
            break
        case Router.Pop:
            pages.pop(StackView.Immediate)
            break
        default:
            pages.replace(null, root.componentOf(page), properties, StackView.Immediate)
        }
    }

    // The page's component; the not-found page when its file cannot be loaded.
    function componentOf(page) {
        const component = Qt.createComponent(page.source)
        if (component.status === Component.Ready)
            return component
        console.warn("Page", page.name, "unavailable:", component.errorString())
        return missingPage
    }
}
