pragma ComponentBehavior: Bound
import QtQuick
import Zuvex

// The touch interface's tabbed home: five pages under a bottom bar (home
// page, live, films, series, settings). The pages are built together and
// kept, so each keeps its state while another shows.
FocusScope {
    id: root

    required property QtObject localeProvider
    property int firstTab: 0

    readonly property HomeShellState screenState: HomeShellState {
        page: root
        localeProvider: root.localeProvider
    }
    readonly property int currentTab: screenState.currentTab
    readonly property var pages: [
        "qrc:/Zuvex/screens/landing/LandingScreen.qml",
        "qrc:/Zuvex/screens/categories/LiveCategoriesScreen.qml",
        "qrc:/Zuvex/screens/categories/MoviesCategoriesScreen.qml",
        "qrc:/Zuvex/screens/categories/SeriesCategoriesScreen.qml",
        "qrc:/Zuvex/screens/home/SettingsScreen.qml"
    ]
    readonly property var tabs: [
        { label: "home", icon: "home" },
        { label: "navTv", icon: "live" },
        { label: "movies", icon: "movie" },
        { label: "series", icon: "tv" },
        { label: "settings", icon: "settings" }
    ]

    // The page built for a tab (null while it loads or when it failed).
    function pageAt(index) {
        const loader = pageRepeater.itemAt(index)
        return loader ? loader.item : null
    }

    Component.onCompleted: {
        screenState.start(firstTab)
        firstFrame.enabled = true
    }

    Connections {
        id: firstFrame
        target: root.Window.window
        enabled: false
        function onFrameSwapped() {
            firstFrame.enabled = false
            root.screenState.firstFrameDrawn()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Item {
        id: pagesArea
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bar.top }

        Repeater {
            id: pageRepeater
            model: root.pages
            delegate: Loader {
                required property int index
                required property string modelData
                objectName: "page" + index
                anchors.fill: parent
                visible: index === root.screenState.currentTab
                focus: visible
                Component.onCompleted: setSource(modelData, { localeProvider: root.localeProvider })
            }
        }
    }

    Rectangle {
        id: bar
        objectName: "bottomBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 64
        color: AppTheme.tabBarBackground

        Row {
            anchors.fill: parent

            Repeater {
                model: root.tabs
                delegate: Item {
                    id: entry
                    required property int index
                    required property var modelData
                    readonly property bool current: index === root.screenState.currentTab
                    objectName: "tab" + index
                    width: bar.width / root.tabs.length
                    height: bar.height
                    activeFocusOnTab: true

                    Keys.onPressed: (event) => {
                        if (!event.isAutoRepeat && (event.key === Qt.Key_Select || event.key === Qt.Key_Return
                                                    || event.key === Qt.Key_Enter)) {
                            event.accepted = true
                            root.screenState.allerA(entry.index)
                        }
                    }

                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width - 8
                        height: parent.height - 8
                        radius: 12
                        color: "transparent"
                        border.width: entry.activeFocus ? 2 : 0
                        border.color: AppTheme.tabSelected
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        TvIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 24
                            height: 24
                            name: entry.modelData.icon
                            color: entry.current ? AppTheme.tabSelected : AppTheme.tabUnselected
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: L10n.current.message(entry.modelData.label)
                            textFormat: Text.PlainText
                            color: entry.current ? AppTheme.tabSelected : AppTheme.tabUnselected
                            font.pixelSize: 12
                            font.bold: entry.current
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.screenState.allerA(entry.index)
                    }
                }
            }
        }
    }
}
