pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zuvex

// The hidden-categories page: three tabs of categories, OK on a row hides
// or shows it. Rows answer the remote only: a click changes nothing.
AppBackgroundScaffold {
    id: root

    // A property, not a child: the page's one child is its content.
    readonly property TvHiddenCategoriesScreenState screenState: TvHiddenCategoriesScreenState {}

    function close() {
        root.Navigator.navigator.pop()
    }

    Component.onCompleted: root.screenState.start()

    FocusScope {
        anchors.fill: parent
        focus: true

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 32
            spacing: 16

            TvBackHeader {
                objectName: "header"
                Layout.fillWidth: true
                title: L10n.hiddenCategories
                autofocus: true
                onBack: root.close()
            }

            Rectangle {
                objectName: "hint"
                Layout.fillWidth: true
                implicitHeight: hintRow.implicitHeight + 24
                radius: 10
                color: AppTheme.withOpacity(AppTheme.kindLive, 0.14)

                RowLayout {
                    id: hintRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10
                    TvIcon {
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        name: "info"
                        color: AppTheme.kindLive
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: L10n.hiddenCategoriesHint
                        textFormat: Text.PlainText
                        color: AppTheme.bodyText
                        font.pixelSize: 14
                        wrapMode: Text.WordWrap
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: root.screenState.loading

                LoadingIndicator {
                    objectName: "spinner"
                    anchors.centerIn: parent
                    color: AppTheme.accent
                }
            }

            TvTabsRow {
                objectName: "tabs"
                visible: !root.screenState.loading
                selectedIndex: root.screenState.tabIndex
                labels: [L10n.direct, L10n.movies, L10n.series]
                counts: root.screenState.counts
                colors: [AppTheme.kindLive, AppTheme.kindMovies, AppTheme.kindSeries]
                onTabSelected: (index) => root.screenState.tabIndex = index
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !root.screenState.loading

                Text {
                    objectName: "noResults"
                    anchors.centerIn: parent
                    visible: list.count === 0
                    text: L10n.noResults
                    textFormat: Text.PlainText
                    color: AppTheme.bodySmall
                    font.pixelSize: 16
                }

                ListView {
                    id: list
                    objectName: root.screenState.listKey
                    anchors.fill: parent
                    clip: true
                    spacing: 8
                    // Room inside the clip for the focused row's growth to
                    // 1.02 and its glow (14 px and a pixel) on every side.
                    readonly property real room: Math.ceil(width * 0.01) + 16
                    topMargin: 17
                    bottomMargin: 17
                    model: root.screenState.rows
                    // The focus kit moves between the rows and centres the
                    // focused one; the list's own arrows would start from its
                    // current row, which the focus kit does not move.
                    keyNavigationEnabled: false
                    // A fresh list per tab: back to its top.
                    Connections {
                        target: root.screenState
                        function onTabIndexChanged() { list.positionViewAtBeginning() }
                    }

                    delegate: CategoryRow {
                        x: ListView.view.room
                        width: ListView.view.width - 2 * ListView.view.room
                        accent: root.screenState.accent
                        onToggled: (row) => root.screenState.toggle(row)
                    }
                }
            }
        }
    }

    component CategoryRow: TvFocusableState {
        id: row

        required property int index
        required property string name
        required property bool shown
        property color accent

        signal toggled(int row)

        objectName: "categoryRow" + index
        // The back chip takes the page's first focus; rows are built after
        // it and would take it otherwise.
        autofocus: false
        implicitHeight: 56
        scale: focused ? 1.02 : 1.0
        Behavior on scale { NumberAnimation { duration: 150 } }
        onSelect: toggled(index)
        onFocusedChanged: if (focused) ListView.view.positionViewAtIndex(index, ListView.Contain)

        FocusGlow {
            anchors.fill: parent
            z: -1
            color: row.accent
            radius: 12
            blur: 14
            spread: 1
            strength: 0.6
            opacity: row.focused ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: row.focused ? AppTheme.withOpacity(row.accent, 0.25) : AppTheme.darkCard
            border.width: row.focused ? 2 : 0
            border.color: AppTheme.bodyText
            Behavior on color { ColorAnimation { duration: 150 } }
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 14

            TvIcon {
                objectName: "eye"
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                name: row.shown ? "eye" : "eyeOff"
                color: row.focused ? AppTheme.bodyText : (row.shown ? row.accent : AppTheme.muted)
            }
            Text {
                objectName: "name"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: row.name
                textFormat: Text.PlainText
                color: row.focused || row.shown ? AppTheme.bodyText : AppTheme.muted
                font.pixelSize: 16
                font.weight: row.focused ? Font.Bold : Font.DemiBold
                font.strikeout: !row.shown
                elide: Text.ElideRight
            }
            TvIcon {
                objectName: "switch"
                Layout.preferredWidth: 44
                Layout.preferredHeight: 30
                name: row.shown ? "switchOn" : "switchOff"
                color: row.shown ? row.accent : AppTheme.muted
            }
        }
    }
}
