import QtQuick
import QtQuick.Layouts
import Zuvex

// A plain focusable channel row of the live search results: logo, title
// and a play icon. OK (not Space) or a click selects. It looks active while
// focused or while a pointer holds it down.
TvFocusable {
    id: root

    property string title
    property string logoUrl
    readonly property bool active: focused || holder.active

    implicitHeight: 72
    focusScale: 1.0
    borderRadius: 12
    // The box keeps clear of the corners, and its glow reaches past them.
    clipsContent: false
    scale: active ? 1.02 : 1.0

    Rectangle {
        radius: 12
        color: root.active ? AppTheme.accent : AppTheme.darkCard

        FocusGlow {
            objectName: "activeGlow"
            anchors.fill: parent
            z: -1
            color: AppTheme.accent
            radius: 12
            opacity: root.active ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
        border.color: root.active ? AppTheme.bodyText : "transparent"
        border.width: root.active ? 2 : 0
        Behavior on color { ColorAnimation { duration: 150 } }

        // Only follows a pointer held down; the click is the element's own.
        PointHandler {
            id: holder
        }

        RowLayout {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 12

            Rectangle {
                Layout.preferredWidth: parent.height
                Layout.preferredHeight: parent.height
                radius: 8
                color: AppTheme.shade

                Image {
                    id: logo
                    objectName: "logo"
                    anchors.fill: parent
                    anchors.margins: 4
                    source: root.logoUrl
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    visible: status === Image.Ready
                }
                LoadingIndicator {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    visible: logo.status === Image.Loading
                    color: AppTheme.accent
                }
                PathIcon {
                    objectName: "placeholder"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    name: "tv"
                    color: AppTheme.muted
                    visible: root.logoUrl === "" || logo.status === Image.Error
                }
            }
            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: root.title
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 16
                font.bold: root.active
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            PathIcon {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                name: "play_arrow"
                color: root.active ? AppTheme.bodyText : AppTheme.accent
            }
        }
    }
}
