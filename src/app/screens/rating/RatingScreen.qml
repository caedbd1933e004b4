import QtQuick
import Zuvex

// The support page: thanks from the maker and, on a device that is not
// TV-style, the buttons that rate the application in the store and share a
// recommendation.
FocusScope {
    id: root

    readonly property QtObject screenState: RatingScreenActions
    readonly property alias flick: flick
    readonly property alias messageBar: messageBar

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    TouchTopBar {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        title: L10n.supportAppTitle
    }

    Flickable {
        id: flick
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
        contentWidth: width
        contentHeight: content.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: 20
            y: 20
            width: flick.width - 40
            spacing: 20

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96
                radius: 28
                color: AppTheme.kindFavorites
                PathIcon {
                    anchors.centerIn: parent
                    width: 56
                    height: 56
                    name: "star"
                    color: AppTheme.bodyText
                }
            }

            Text {
                width: parent.width
                text: L10n.thanksForUsing
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: 24
                font.bold: true
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            Rectangle {
                width: parent.width
                height: message.height + 40
                radius: 16
                color: AppTheme.cardBackground

                Column {
                    id: message
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 12

                    PathIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 36
                        height: 36
                        name: "favorite"
                        color: AppTheme.accent
                    }
                    Text {
                        width: parent.width
                        text: L10n.ratingMessage1
                        textFormat: Text.PlainText
                        color: AppTheme.bodyText
                        font.pixelSize: 16
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                    }
                    Text {
                        width: parent.width
                        text: L10n.ratingMessage2
                        textFormat: Text.PlainText
                        color: AppTheme.bodySmall
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 12
                visible: !DeviceType.isTv

                TvButton {
                    id: rateButton
                    objectName: "rateButton"
                    width: parent.width
                    height: 54
                    borderRadius: 14
                    focusScale: 1.04
                    autofocus: !DeviceType.isTv
                    focus: true
                    glowColor: AppTheme.kindFavorites

                    TouchActionButton {
                        text: L10n.rateOnGooglePlay
                        iconName: "star"
                        radius: 14
                        fill: AppTheme.kindFavorites
                        ink: AppTheme.bodyText
                        onClicked: RatingScreenActions.rate()
                    }
                }

                TvButton {
                    objectName: "shareButton"
                    width: parent.width
                    height: 54
                    borderRadius: 14
                    focusScale: 1.04
                    glowColor: AppTheme.secondaryColor

                    TouchActionButton {
                        text: L10n.shareApp
                        iconName: "share"
                        radius: 14
                        ink: AppTheme.secondaryColor
                        outline: AppTheme.secondaryColor
                        onClicked: RatingScreenActions.share(root)
                    }
                }
            }

            Text {
                width: parent.width
                text: L10n.developedWithPassion
                textFormat: Text.PlainText
                color: AppTheme.bodySmall
                font.pixelSize: 13
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    // A failed share from this page (its card or button) shows here.
    Connections {
        target: RatingScreenActions
        function onShareFailed(view, text) {
            if (view === root)
                messageBar.show(text, { tone: "neutral" })
        }
    }

    MessageBar {
        id: messageBar
        anchors.fill: parent
        z: 10
    }
}
