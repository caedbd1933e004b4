import QtQuick
import QtQuick.Layouts
import Zuvex

// A fixed card saying the application also exists for phones: two store
// badges and a QR code of the maker's download page. Mouse only: the
// remote-control focus never stops on it.
Rectangle {
    id: root
    objectName: "carte-stores"

    // A store badge: its picture, or its label in gold when the picture
    // cannot be loaded. Opens its link in the browser when clicked.
    component Badge: Item {
        id: badge

        property string asset
        property int badgeHeight
        property url link
        property string label
        property bool hovered: zone.containsMouse

        activeFocusOnTab: false
        implicitHeight: badgeHeight
        implicitWidth: image.status === Image.Ready && image.implicitHeight > 0
                       ? badgeHeight * image.implicitWidth / image.implicitHeight : badgeText.implicitWidth
        opacity: hovered ? 1 : 0.88
        Behavior on opacity { NumberAnimation { duration: 150 } }

        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: StoreOpener.openBadgeLink(badge.link)

        Image {
            id: image
            anchors.fill: parent
            source: Qt.resolvedUrl("../../" + badge.asset)
            fillMode: Image.PreserveAspectFit
            visible: status === Image.Ready
        }
        Text {
            id: badgeText
            objectName: "badgeLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: image.status !== Image.Ready
            text: badge.label
            textFormat: Text.PlainText
            color: AppTheme.gold
            font.pixelSize: 14
            font.bold: true
        }
        MouseArea {
            id: zone
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: StoreOpener.openBadgeLink(badge.link)
        }
    }

    activeFocusOnTab: false
    implicitHeight: 140
    implicitWidth: 16 + 240 + 16 + 110 + 16
    radius: 16
    color: AppTheme.withOpacity(AppTheme.shade, 0.45)
    border.width: 1
    border.color: AppTheme.withOpacity(AppTheme.bodyText, 0.08)

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        ColumnLayout {
            Layout.preferredWidth: 240
            Layout.maximumWidth: 240
            Layout.fillHeight: true
            spacing: 4

            Text {
                objectName: "storesTitle"
                Layout.fillWidth: true
                text: L10n.storesCardTitle
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 16
                font.bold: true
                maximumLineCount: 1
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "storesSubtitle"
                Layout.fillWidth: true
                text: L10n.storesCardSubtitle
                textFormat: Text.PlainText
                color: AppTheme.bodySmall
                font.pixelSize: 12
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Item { Layout.fillHeight: true }
            Row {
                spacing: 10
                Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter

                Badge {
                    objectName: "badge-appstore"
                    anchors.verticalCenter: parent.verticalCenter
                    asset: "assets/images/badge_appstore.png"
                    badgeHeight: 34
                    link: StoreOpener.appStore
                    label: "App Store"
                }
                Badge {
                    objectName: "badge-googleplay"
                    anchors.verticalCenter: parent.verticalCenter
                    asset: "assets/images/badge_googleplay.png"
                    badgeHeight: 44
                    link: StoreOpener.playStore
                    label: "Google Play"
                }
            }
        }

        Item { Layout.fillWidth: true }

        Rectangle {
            objectName: "storesQrTile"
            Layout.preferredWidth: 94 + 12
            Layout.preferredHeight: 94 + 12
            radius: 10
            color: AppTheme.onSurface

            QrCode {
                objectName: "storesQr"
                anchors.centerIn: parent
                width: 94
                height: 94
                text: StoreOpener.downloadPage
                color: AppTheme.shade
            }
        }
    }
}
