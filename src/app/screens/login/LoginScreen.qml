import QtQuick
import QtQuick.Layouts
import Zuvex

// The sign-in page of the touch interface: the brand, the language
// selector and the button of the cloud sign-in, which this build does not
// have (the button reports a sign-in error). On a TV-style device the
// pairing screen takes its place after the first frame.
FocusScope {
    id: root

    required property QtObject localeProvider

    readonly property LoginScreenState screenState: LoginScreenState {
        page: root
        localeProvider: root.localeProvider
        onErrorToShow: (text) => messageBar.replace(text, { tone: "error" })
    }
    readonly property alias messageBar: messageBar

    Component.onCompleted: {
        screenState.start()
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

    LoadingIndicator {
        anchors.centerIn: parent
        width: 40
        height: 40
        color: AppTheme.accent
        visible: DeviceType.isTv
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 0
        visible: !DeviceType.isTv

        LanguageSelector {
            objectName: "languageSelector"
            Layout.alignment: Qt.AlignRight | Qt.AlignTop
            localeProvider: root.localeProvider
        }

        Item { Layout.fillHeight: true }

        BrandLogo {
            Layout.alignment: Qt.AlignHCenter
            side: 110
        }

        BrandTitle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            size: 38
            line: L10n.iptvTagline
        }

        Item { Layout.fillHeight: true }

        // As wide as the page, but for the room it needs to grow and glow
        // whole when focused.
        TvButton {
            id: signIn
            objectName: "signInButton"
            Layout.fillWidth: true
            Layout.leftMargin: Math.max(0, AppTheme.buttonSideRoom(root.width, focusScale) - 24)
            Layout.rightMargin: Layout.leftMargin
            Layout.preferredHeight: 54
            borderRadius: 12
            focusScale: 1.04
            autofocus: true
            focus: true
            enabled: !root.screenState.busy

            TouchActionButton {
                text: L10n.signInWithGoogle
                iconName: "person"
                fill: AppTheme.bodyText
                ink: AppTheme.background
                onClicked: root.screenState._onGoogle()
            }
        }

        LoadingIndicator {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            color: AppTheme.accent
            visible: root.screenState.busy
        }

        Item { Layout.fillHeight: true }
    }

    MessageBar {
        id: messageBar
        anchors.fill: parent
        z: 10
    }
}
