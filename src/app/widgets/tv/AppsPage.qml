import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The maker's other Windows applications, each with a link to its page in
// the Microsoft Store. A modal dialog over a dark veil; a click outside, the
// close button, Escape or Back closes it. Up and Down move between rows, OK
// presses the row's control.
Popup {
    id: root
    objectName: "apps-page"

    // The application showing the page: its row reads "Installed".
    property string currentId: "iptv"
    property bool english: false

    readonly property AppsPageTexts texts: AppsPageTexts {
        english: root.english
    }
    readonly property AppsListModel apps: AppsListModel {
        english: root.english
        currentId: root.currentId
    }

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: Overlay.overlay
    width: Math.min(820, (parent ? parent.width : 820) - 64)
    height: Math.min(implicitHeight, (parent ? parent.height : implicitHeight) - 64)
    padding: 0

    Overlay.modal: Rectangle {
        color: AppTheme.withOpacity(AppTheme.shade, 0.54)
    }

    background: Rectangle {
        radius: 18
        color: AppTheme.appsDialog
    }

    contentItem: ColumnLayout {
        // The page's texts are French or English: left to right whatever
        // the interface language.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        spacing: 0

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Back) {
                event.accepted = true
                root.close()
            }
        }

        Rectangle {
            objectName: "apps-header"
            Layout.fillWidth: true
            implicitHeight: heading.implicitHeight + 40
            radius: 18
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppTheme.appsRed }
                GradientStop { position: 1; color: AppTheme.appsRedDeep }
            }

            RowLayout {
                id: heading
                anchors.fill: parent
                anchors.margins: 20
                spacing: 14

                TvIcon {
                    name: "apps"
                    Layout.preferredWidth: 30
                    Layout.preferredHeight: 30
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        objectName: "apps-title"
                        Layout.fillWidth: true
                        text: root.texts.title
                        textFormat: Text.PlainText
                        color: AppTheme.bodyText
                        font.pixelSize: 22
                        font.bold: true
                    }
                    Text {
                        objectName: "apps-subtitle"
                        Layout.fillWidth: true
                        text: root.texts.subtitle
                        textFormat: Text.PlainText
                        color: AppTheme.withOpacity(AppTheme.bodyText, 0.85)
                        font.pixelSize: 14
                        wrapMode: Text.WordWrap
                    }
                }
                ToolButton {
                    objectName: "apps-close"
                    focusPolicy: Qt.NoFocus
                    ToolTip.visible: hovered
                    ToolTip.text: root.texts.close
                    Accessible.name: root.texts.close
                    onClicked: root.close()
                    contentItem: TvIcon {
                        name: "close"
                        implicitWidth: 22
                        implicitHeight: 22
                    }
                }
            }
        }

        ListView {
            id: appList
            objectName: "apps-list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            implicitHeight: contentHeight
            clip: true
            focus: true
            spacing: 10
            model: root.apps
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: DesktopScrollBar {}

            // OK keys act on key-down, as on every remote-control element.
            Keys.onPressed: (event) => {
                if (!event.isAutoRepeat && appList.currentItem
                        && (event.key === Qt.Key_Select || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
                    event.accepted = true
                    appList.currentItem.press()
                }
            }

            delegate: Rectangle {
                id: appRow
                required property int index
                required property string appId
                required property string name
                required property string description
                required property string icon
                required property int action
                required property string actionLabel
                required property string productId

                readonly property bool download: action === AppsListModel.Download

                function press() {
                    root.apps.press(appRow.index)
                }

                width: ListView.view.width
                implicitHeight: 78
                radius: 12
                color: AppTheme.appsRow
                border.width: ListView.isCurrentItem && appList.activeFocus ? 2 : 0
                border.color: AppTheme.gold

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 14

                    RoundedClip {
                        radius: 12
                        Layout.preferredWidth: 54
                        Layout.preferredHeight: 54
                        Image {
                            anchors.fill: parent
                            source: Qt.resolvedUrl("../../" + appRow.icon)
                            sourceSize.width: 54
                            sourceSize.height: 54
                            fillMode: Image.PreserveAspectCrop
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: appRow.name
                            textFormat: Text.PlainText
                            color: AppTheme.bodyText
                            font.pixelSize: 16
                            font.bold: true
                            elide: Text.ElideRight
                        }
                        Text {
                            Layout.fillWidth: true
                            text: appRow.description
                            textFormat: Text.PlainText
                            color: AppTheme.withOpacity(AppTheme.bodyText, 0.7)
                            font.pixelSize: 13
                            elide: Text.ElideRight
                        }
                    }
                    Item {
                        Layout.preferredWidth: 150
                        Layout.fillHeight: true

                        Button {
                            id: actionButton
                            objectName: appRow.download ? "download-" + appRow.appId : "action-" + appRow.appId
                            anchors.centerIn: parent
                            width: parent.width
                            enabled: appRow.download
                            focusPolicy: Qt.NoFocus
                            text: appRow.actionLabel
                            onClicked: appRow.press()

                            contentItem: Row {
                                spacing: 6
                                leftPadding: Math.max(0, (actionButton.availableWidth - implicitWidth) / 2)
                                TvIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: !appRow.download
                                    name: appRow.action === AppsListModel.Installed ? "check" : "timer"
                                    color: AppTheme.bodySmall
                                    width: 16
                                    height: 16
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: actionButton.text
                                    textFormat: Text.PlainText
                                    color: appRow.download ? AppTheme.bodyText : AppTheme.bodySmall
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                }
                            }
                            background: Rectangle {
                                implicitHeight: 38
                                radius: 8
                                color: appRow.download ? AppTheme.appsRed : "transparent"
                                border.width: appRow.download ? 0 : 1
                                border.color: AppTheme.withOpacity(AppTheme.bodySmall, 0.6)
                            }
                        }
                    }
                }
            }
        }
    }
}
