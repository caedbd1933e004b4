pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zuvex

// The language page: six languages, the current one framed in gold; a
// choice changes the interface language and closes the page.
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
                model: root.screenState.languages

                delegate: TvFocusable {
                    id: row

                    required property int index
                    required property var modelData
                    readonly property bool current: modelData.code === root.screenState.currentCode

                    objectName: "language_" + modelData.code
                    width: ListView.view.width
                    focusScale: 1.05
                    borderRadius: 12
                    // The back chip takes the page's first focus; rows are
                    // built after it and would take it otherwise.
                    autofocus: false
                    onSelect: root.screenState.choose(modelData.code)

                    Rectangle {
                        implicitHeight: 60
                        radius: 12
                        color: AppTheme.darkCard
                        border.width: 1.5
                        border.color: row.current ? AppTheme.gold : "transparent"

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 18
                            anchors.rightMargin: 18
                            spacing: 14

                            Text {
                                text: row.modelData.flag
                                textFormat: Text.PlainText
                                font.pixelSize: 24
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
