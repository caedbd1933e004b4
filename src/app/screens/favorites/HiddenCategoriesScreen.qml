pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The touch hidden-categories page: live, film and series categories on
// three tabs (tap a label, swipe the content, or Left and Right on the tab
// bar), each row a visibility switch. It always opens on the live tab.
FocusScope {
    id: root

    readonly property HiddenCategoriesScreenState screenState: hiddenState

    HiddenCategoriesScreenState { id: hiddenState }
    Component.onCompleted: hiddenState.start()

    // One category: its eye, its name and its switch. OK, a tap anywhere on
    // the row (the switch included) toggles it; the look follows the
    // stored state only.
    component HiddenItem: TvFocusableState {
        id: item

        required property int index
        required property string name
        required property bool shown
        readonly property bool highlighted: focused || tap.pressed

        signal toggled()

        objectName: "row_" + index
        implicitHeight: 56
        scale: highlighted ? 1.02 : 1.0
        Behavior on scale { NumberAnimation { duration: 150 } }
        onSelect: toggled()

        FocusGlow {
            anchors.fill: parent
            z: -1
            color: AppTheme.accent
            radius: 10
            blur: 18
            spread: 2
            opacity: item.highlighted ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: item.highlighted ? AppTheme.withOpacity(AppTheme.accent, 0.3) : AppTheme.darkCard
            border.width: item.highlighted ? 3 : 0
            border.color: AppTheme.bodyText
            Behavior on color { ColorAnimation { duration: 150 } }
        }
        TapHandler {
            id: tap
            onTapped: item.toggled()
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 12

            TvIcon {
                objectName: "eye"
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                name: item.shown ? "eye" : "eyeOff"
                color: item.highlighted ? AppTheme.bodyText : (item.shown ? AppTheme.statusGood : AppTheme.muted)
            }
            Text {
                objectName: "name"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: item.name
                textFormat: Text.PlainText
                color: item.highlighted || item.shown ? AppTheme.bodyText : AppTheme.muted
                font.pixelSize: 15
                font.weight: item.highlighted ? Font.Bold : (item.shown ? Font.DemiBold : Font.Normal)
                font.strikeout: !item.shown
                elide: Text.ElideRight
            }
            Rectangle {
                objectName: "switch"
                readonly property bool on: item.shown
                Layout.preferredWidth: 46
                Layout.preferredHeight: 26
                radius: 13
                color: on ? AppTheme.withOpacity(AppTheme.accent, 0.45) : AppTheme.withOpacity(AppTheme.muted, 0.45)
                Behavior on color { ColorAnimation { duration: 150 } }
                Rectangle {
                    width: 20
                    height: 20
                    radius: 10
                    y: 3
                    // On sits at the end of the reading order: left in Arabic.
                    x: parent.on !== LayoutMirroring.enabled ? parent.width - width - 3 : 3
                    color: parent.on ? AppTheme.accent : AppTheme.bodyText
                    Behavior on x { NumberAnimation { duration: 150 } }
                }
            }
        }
    }

    // One tab: the categories of its kind.
    component CategoriesList: Item {
        id: list

        required property int kind
        readonly property CategoriesListState screenState: listState

        CategoriesListState {
            id: listState
            contentType: list.kind
        }
        Component.onCompleted: listState.start()

        LoadingIndicator {
            objectName: "loading"
            anchors.centerIn: parent
            color: AppTheme.accent
            visible: listState.loading
        }
        Text {
            objectName: "noCategory"
            anchors.centerIn: parent
            visible: listState.noCategory
            text: L10n.noCategory
            textFormat: Text.PlainText
            color: AppTheme.muted
            font.pixelSize: 16
        }
        ListView {
            objectName: "rows"
            anchors.fill: parent
            visible: !listState.loading && !listState.noCategory
            clip: true
            spacing: 6
            // Room for the focused row's growth and the inner rings of its
            // glow (the first row's included) inside the clip.
            leftMargin: 22
            rightMargin: 22
            topMargin: 22
            bottomMargin: 22
            boundsBehavior: Flickable.StopAtBounds
            model: listState.rows
            ScrollBar.vertical: DesktopScrollBar {}
            delegate: HiddenItem {
                width: ListView.view.width - 44
                // The page opens on the live tab: its first row asks for the focus.
                autofocus: index === 0 && list.kind === CategoriesListState.Live
                onToggled: listState.toggle(index)
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        TouchTopBar {
            Layout.fillWidth: true
            title: L10n.hiddenCategories
        }

        FocusScope {
            id: tabBar
            objectName: "tabBar"
            Layout.fillWidth: true
            implicitHeight: 46
            activeFocusOnTab: true
            Keys.onPressed: (event) => {
                event.accepted = hiddenState.keyOnTabs(event.key, tabBar.LayoutMirroring.enabled)
            }

            Row {
                anchors.fill: parent
                Repeater {
                    model: [L10n.direct, L10n.movies, L10n.series]
                    delegate: Item {
                        id: tab
                        required property int index
                        required property string modelData
                        readonly property bool selected: hiddenState.tabIndex === index
                        objectName: "tab_" + index
                        width: tabBar.width / 3
                        height: tabBar.height

                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 2
                            radius: 8
                            color: "transparent"
                            border.width: tabBar.activeFocus && tab.selected ? 2 : 0
                            border.color: AppTheme.bodyText
                        }
                        Text {
                            anchors.centerIn: parent
                            text: tab.modelData
                            textFormat: Text.PlainText
                            color: tab.selected ? AppTheme.accent : AppTheme.muted
                            font.pixelSize: 15
                            font.weight: tab.selected ? Font.DemiBold : Font.Normal
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: parent.width - 24
                            height: 3
                            radius: 1.5
                            color: AppTheme.accent
                            visible: tab.selected
                        }
                        TapHandler {
                            onTapped: hiddenState.tabIndex = tab.index
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "hint"
            Layout.fillWidth: true
            implicitHeight: hintRow.implicitHeight + 20
            radius: 10
            color: AppTheme.withOpacity(AppTheme.kindLive, 0.14)

            RowLayout {
                id: hintRow
                anchors.fill: parent
                anchors.margins: 10
                spacing: 10
                TvIcon {
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    Layout.alignment: Qt.AlignTop
                    name: "info"
                    color: AppTheme.kindLive
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: L10n.hiddenCategoriesHint
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 13
                    wrapMode: Text.WordWrap
                }
            }
        }

        SwipeView {
            id: pages
            objectName: "pages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            currentIndex: hiddenState.tabIndex
            onCurrentIndexChanged: hiddenState.tabIndex = currentIndex

            CategoriesList {
                objectName: "list_live"
                kind: CategoriesListState.Live
            }
            CategoriesList {
                objectName: "list_movies"
                kind: CategoriesListState.Movies
            }
            CategoriesList {
                objectName: "list_series"
                kind: CategoriesListState.Series
            }
        }
    }
}
