import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The settings section of the TV home: one scrolling column of cards. Its
// pages and, after a sign-out, the pairing screen go on the root stack.
FocusScope {
    id: root

    required property QtObject localeProvider
    readonly property alias screenState: screenState
    // Built again for a language just chosen: the focus starts on the
    // language tile, where the user was, rather than on the sign-out tile.
    property bool startOnLanguage: false

    TvSettingsScreenState {
        id: screenState
        localeProvider: root.localeProvider
        onConfirmingChanged: if (confirming) dialog.open()
        onSignedOut: root.Navigator.navigator.replaceAll("qrc:/Zuvex/frame/TVRouter.qml",
                                                               {localeProvider: root.localeProvider})
        onSignOutFailed: (message) => signOutMessage.replace(message, {tone: "error"})
    }

    Component.onCompleted: screenState.start()

    function ensureVisible(item) {
        const y = item.mapToItem(flick.contentItem, 0, 0).y
        if (y < flick.contentY)
            flick.contentY = Math.max(0, y - 16)
        else if (y + item.height > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, y + item.height + 16 - flick.height)
    }

    component InfoCard: Rectangle {
        id: card

        property string icon
        property string label
        property string value

        Layout.fillWidth: true
        implicitHeight: infoRow.implicitHeight + 32
        radius: 12
        color: AppTheme.withOpacity(AppTheme.bodyText, 0.05)

        RowLayout {
            id: infoRow
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14

            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 10
                color: AppTheme.withOpacity(AppTheme.gold, 0.15)
                TvIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    name: card.icon
                    color: AppTheme.gold
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: card.label
                    textFormat: Text.PlainText
                    color: AppTheme.bodySmall
                    font.pixelSize: 12
                    font.bold: true
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "value"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: card.value === "" ? "—" : card.value
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 16
                    elide: Text.ElideRight
                }
            }
        }
    }

    component Tile: TvFocusable {
        id: tile

        property string icon
        property color tint
        property string title
        property string subtitle
        property string trailing: "chevron"
        property color trailingColour: AppTheme.bodySmall

        Layout.fillWidth: true
        focusScale: 1.05
        borderRadius: 12
        onFocusedChanged: if (focused) root.ensureVisible(tile)

        Rectangle {
            implicitHeight: tileRow.implicitHeight + 28
            radius: 12
            color: AppTheme.darkCard

            RowLayout {
                id: tileRow
                anchors.fill: parent
                anchors.margins: 14
                spacing: 14

                Rectangle {
                    objectName: "iconSquare"
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    radius: 10
                    color: AppTheme.withOpacity(tile.tint, 0.18)
                    TvIcon {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        name: tile.icon
                        color: tile.tint
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "tileTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: tile.title
                        textFormat: Text.PlainText
                        color: AppTheme.bodyText
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "tileSubtitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        visible: tile.subtitle !== ""
                        text: tile.subtitle
                        textFormat: Text.PlainText
                        color: AppTheme.bodySmall
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                }
                TvIcon {
                    id: trailingIcon
                    objectName: "trailing"
                    Layout.preferredWidth: tile.trailing === "chevron" ? 20 : 44
                    Layout.preferredHeight: tile.trailing === "chevron" ? 20 : 30
                    name: tile.trailing
                    color: tile.trailingColour
                }
            }
        }
    }

    // The clip stands 20 px outside the column, room for a focused tile's
    // growth; the column starts where reading does.
    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 12
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.leftMargin: 20
            y: 20
            width: Math.min(flick.width - 40, 760)
            spacing: 10

            Text {
                objectName: "settingsTitle"
                Layout.fillWidth: true
                Layout.bottomMargin: 6
                horizontalAlignment: Text.AlignLeft
                text: L10n.settings
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pointSize: 26
                font.bold: true
            }

            InfoCard {
                objectName: "accountCard"
                icon: "account"
                label: L10n.tvAccountConnected
                value: screenState.accountText
            }

            Tile {
                id: disconnectTile
                objectName: "disconnectTile"
                autofocus: !root.startOnLanguage
                icon: "logout"
                tint: AppTheme.errorColor
                title: L10n.tvDisconnectThisTv
                onSelect: screenState._confirmDisconnect()
            }

            SubscriptionCard {
                objectName: "subscriptionCard"
                Layout.fillWidth: true
                visible: screenState.hasClient
                tv: true
            }

            Tile {
                objectName: "hiddenCategoriesTile"
                icon: "eyeOff"
                tint: AppTheme.kindLive
                title: L10n.hiddenCategories
                onSelect: root.Navigator.navigator.pushSlide("qrc:/Zuvex/screens/tv/TvHiddenCategoriesScreen.qml")
            }

            Tile {
                objectName: "hardwareDecodingTile"
                icon: "chip"
                tint: AppTheme.statusGood
                title: L10n.hwDecodingTitle
                subtitle: L10n.current.message(screenState.hardwareDecodingKey)
                trailing: screenState.hardwareDecoding ? "switchOn" : "switchOff"
                trailingColour: screenState.hardwareDecoding ? AppTheme.gold : AppTheme.muted
                onSelect: screenState.toggleHardwareDecoding()
            }

            Tile {
                objectName: "languageTile"
                autofocus: root.startOnLanguage
                icon: "language"
                tint: AppTheme.gold
                title: L10n.tvLanguage
                subtitle: screenState.languageName
                onSelect: root.Navigator.navigator.pushSlide("qrc:/Zuvex/screens/tv/TvLanguageScreen.qml",
                                                               {localeProvider: root.localeProvider})
            }

            InfoCard {
                objectName: "versionCard"
                icon: "info"
                label: L10n.tvAppVersion
                value: screenState.versionText
            }
        }
    }

    // Why a sign-out stopped part way. Laid over the whole section: only its
    // strip at the bottom takes input.
    MessageBar {
        id: signOutMessage
        objectName: "signOutMessage"
        anchors.fill: parent
        compact: true
    }

    Popup {
        id: dialog
        objectName: "disconnectDialog"

        property bool answer: false

        function answerWith(value) {
            answer = value
            close()
        }

        parent: Overlay.overlay
        anchors.centerIn: Overlay.overlay
        modal: true
        focus: true
        padding: 24
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onAboutToShow: answer = false
        onClosed: screenState.answerConfirmation(answer)

        background: Rectangle {
            color: AppTheme.darkCard
            radius: 20
        }

        component DialogButton: Button {
            id: button

            property color tint

            Keys.onPressed: (event) => {
                if (!event.isAutoRepeat && (event.key === Qt.Key_Select || event.key === Qt.Key_Return
                                            || event.key === Qt.Key_Enter)) {
                    event.accepted = true
                    button.clicked()
                }
            }
            contentItem: Text {
                text: button.text
                textFormat: Text.PlainText
                color: button.tint
                font.pixelSize: 15
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                implicitHeight: 40
                radius: 10
                color: button.activeFocus ? AppTheme.withOpacity(button.tint, 0.18) : "transparent"
                border.width: button.activeFocus ? 2 : 0
                border.color: button.tint
            }
        }

        contentItem: FocusTraversalGroup {
            // A popup's items join the window's tree only while it shows: its
            // direction is set here, so that nothing is ever laid out left to
            // right first in Arabic.
            LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
            LayoutMirroring.childrenInherit: true
            implicitWidth: Math.max(340, Math.min(520, dialogColumn.implicitWidth))
            implicitHeight: dialogColumn.implicitHeight

            ColumnLayout {
                id: dialogColumn
                width: parent.width
                spacing: 14

                Text {
                    Layout.fillWidth: true
                    text: L10n.tvDisconnectConfirmTitle
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 22
                    font.bold: true
                    wrapMode: Text.WordWrap
                }
                Text {
                    Layout.fillWidth: true
                    text: L10n.tvDisconnectConfirmBody
                    textFormat: Text.PlainText
                    color: AppTheme.bodySmall
                    font.pixelSize: 15
                    wrapMode: Text.WordWrap
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 8

                    DialogButton {
                        objectName: "disconnectCancel"
                        focus: true
                        tint: AppTheme.bodySmall
                        text: L10n.tvCancel
                        onClicked: dialog.answerWith(false)
                    }
                    DialogButton {
                        objectName: "disconnectConfirm"
                        tint: AppTheme.errorColor
                        text: L10n.tvDisconnectThisTv
                        onClicked: dialog.answerWith(true)
                    }
                }
            }
        }
    }
}
