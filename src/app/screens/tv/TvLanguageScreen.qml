pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zuvex

// The language page: six languages, the current one marked by a gold tint
// and a check (a frame would read as a second focus); a choice changes the
// interface language and closes the page.
AppBackgroundScaffold {
    id: root

    required property QtObject localeProvider
    // A property, not a child: the page's one child is its content.
    readonly property TvLanguageScreenState screenState: TvLanguageScreenState {
        localeProvider: root.localeProvider
        onCloseRequested: root.close()
    }

    function close() {
        root.Navigator.navigator.pop()
    }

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
                title: L10n.tvLanguage
                autofocus: true
                onBack: root.close()
            }

            ListView {
                id: list
                objectName: "languages"
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 8
                clip: true
                // Room inside the clip for the focused row's growth to 1.05
                // and its glow, on every side.
                readonly property real glowRoom: 21
                readonly property real room: Math.ceil(width * 0.025) + glowRoom
                topMargin: Math.ceil(60 * 0.025) + glowRoom
                bottomMargin: topMargin
                model: root.screenState.languages

                delegate: TvFocusable {
                    id: row

                    required property int index
                    required property var modelData
                    readonly property bool current: modelData.code === root.screenState.currentCode

                    objectName: "language_" + modelData.code
                    x: ListView.view.room
                    width: ListView.view.width - 2 * ListView.view.room
                    focusScale: 1.05
                    borderRadius: 12
                    // The back chip takes the page's first focus; rows are
                    // built after it and would take it otherwise.
                    autofocus: false
                    onSelect: root.screenState.choose(modelData.code)

                    Rectangle {
                        objectName: "card"
                        implicitHeight: 60
                        radius: 12
                        color: row.current ? AppTheme.withOpacity(AppTheme.gold, 0.16) : AppTheme.darkCard

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 18
                            anchors.rightMargin: 18
                            spacing: 14

                            // Drawn once at its own size and scaled as a picture:
                            // a colour emoji's glyphs are bitmaps, which a
                            // scaled text drawing leaves out (the focused row
                            // would lose its flag).
                            Text {
                                objectName: "flag"
                                text: row.modelData.flag
                                textFormat: Text.PlainText
                                // Colour glyphs keep their own colours.
                                color: AppTheme.bodyText
                                font.pixelSize: 24
                                layer.enabled: true
                                layer.smooth: true
                            }
                            Text {
                                objectName: "name"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignLeft
                                text: row.modelData.name
                                textFormat: Text.PlainText
                                color: AppTheme.bodyText
                                font.pixelSize: 18
                                font.weight: row.current ? Font.Bold : Font.Medium
                            }
                            TvIcon {
                                objectName: "check"
                                visible: row.current
                                Layout.preferredWidth: 24
                                Layout.preferredHeight: 24
                                name: "checkCircle"
                                color: AppTheme.gold
                            }
                        }
                    }
                }
            }
        }
    }
}
