pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The manual playlist form: an Xtream Codes account or an Xtream "get.php"
// link, checked and stored, then the home. Remote keys drive it too: each
// element is named by its focus label and CredentialsScreenState says where
// a key leads.
FocusScope {
    id: root

    required property QtObject localeProvider
    // Fill the form from the current login.
    property bool prefill: false

    readonly property CredentialsScreenState screenState: CredentialsScreenState {
        localeProvider: root.localeProvider
        prefill: root.prefill
        onErrorToShow: text => root.showError(text)
        onReplaceWith: (view, properties, replaceAll) => root.replacePage(view, properties, replaceAll)
        onPopRequested: root.Navigator.navigator.pop()
    }
    readonly property bool tv: DeviceType.isTv

    function showError(text) {
        messageBar.show(text, { tone: "error", action: "", persistent: false })
    }

    function replacePage(view, properties, replaceAll) {
        const nav = root.Navigator.navigator
        if (replaceAll)
            nav.replaceAll(view, properties)
        else
            nav.pushReplacement(view, properties)
    }

    // The element of a focus label.
    function element(label) {
        return ({ xtreamMode: xtreamMode, m3uMode: m3uMode, playlist: playlistField.input,
                  username: usernameField.input, host: hostField.input, password: passwordField.input,
                  m3uUrl: m3uField.input, submit: submitButton })[label]
    }

    function focusLabel(label) {
        const item = root.element(label)
        if (item)
            item.forceActiveFocus()
    }

    // The key rules of the element `label`: a key the state handles is
    // taken here, any other passes on.
    function keyDown(label, event) {
        const target = root.screenState._keyDown(label, event.key, event.isAutoRepeat)
        if (!target)
            return
        event.accepted = true
        root.focusLabel(target)
    }

    function showInView(item) {
        if (!root.tv)
            return
        const y = item.mapToItem(form.contentItem, 0, 0).y
        scroller.to = root.screenState.scrollTarget(y, item.height, form.height, form.contentHeight)
        scroller.restart()
    }

    Component.onCompleted: {
        if (root.prefill)
            root.screenState._prefill()
        firstFrame.enabled = true
    }

    Connections {
        id: firstFrame
        target: root.Window.window
        enabled: false
        function onFrameSwapped() {
            firstFrame.enabled = false
            root.screenState._redirectIfTv()
        }
    }

    component ModeButton: FocusScope {
        id: mode

        required property string label
        required property string text
        required property bool selected

        Layout.fillWidth: true
        Layout.preferredHeight: 48
        objectName: label
        activeFocusOnTab: true

        FocusGlow {
            anchors.fill: parent
            color: AppTheme.accent
            radius: AppTheme.buttonRadius
            blur: 14
            spread: 1
            strength: 0.6
            opacity: mode.activeFocus ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
        Rectangle {
            anchors.fill: parent
            radius: AppTheme.buttonRadius
            color: mode.selected ? AppTheme.accent : AppTheme.darkCard
            border.width: mode.activeFocus ? 2.5 : 1
            border.color: mode.activeFocus ? AppTheme.bodyText : AppTheme.withOpacity(AppTheme.outline, 0.3)
            Behavior on color { ColorAnimation { duration: 150 } }

            Text {
                anchors.centerIn: parent
                text: mode.text
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: AppTheme.buttonFontSize
                font.weight: mode.selected ? Font.DemiBold : Font.Normal
            }
        }
        TapHandler {
            onTapped: root.screenState.mode = mode.label === "m3uMode" ? "m3u" : "xtream"
        }
        Keys.onPressed: event => root.keyDown(mode.label, event)
    }

    component TvField: ColumnLayout {
        id: field

        required property string label
        required property string title
        property alias text: input.text
        property alias echoMode: input.echoMode
        readonly property alias input: input
        // Holds the page's focus when the page first takes it.
        property bool autofocus: false
        property string hint
        property bool url: false
        property Item trailing: null
        readonly property string error: root.screenState.fieldErrors[label] || ""
        readonly property bool focused: input.activeFocus

        signal edited(string text)

        Layout.fillWidth: true
        spacing: 6

        Text {
            text: field.title
            textFormat: Text.PlainText
            color: AppTheme.bodySmall
            font.pixelSize: 13
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 52

            FocusGlow {
                anchors.fill: parent
                color: AppTheme.accent
                radius: AppTheme.fieldRadius
                blur: 16
                spread: 1
                strength: 0.6
                opacity: root.tv && field.focused ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 150 } }
            }
            Rectangle {
                anchors.fill: parent
                radius: AppTheme.fieldRadius
                color: AppTheme.fieldBackground
                border.width: field.focused ? (root.tv ? 3 : 2.5) : 1
                border.color: field.focused ? AppTheme.accent
                                            : (field.error ? AppTheme.errorColor : AppTheme.withOpacity(AppTheme.outline, 0.2))
                Behavior on border.width { NumberAnimation { duration: 150 } }
            }
            TextField {
                id: input
                objectName: field.label
                focus: field.autofocus
                anchors.fill: parent
                // The trailing button's room, on the side it stands on: a
                // field's paddings do not follow the layout's direction.
                readonly property real trailingRoom: field.trailing ? 48 : AppTheme.fieldPaddingH
                rightPadding: LayoutMirroring.enabled ? AppTheme.fieldPaddingH : trailingRoom
                leftPadding: LayoutMirroring.enabled ? trailingRoom : AppTheme.fieldPaddingH
                color: AppTheme.bodyText
                placeholderText: field.hint
                horizontalAlignment: TextInput.AlignLeft
                placeholderTextColor: AppTheme.fieldHint
                selectionColor: AppTheme.accent
                selectedTextColor: AppTheme.bodyText
                font.pixelSize: 16
                inputMethodHints: field.url ? (Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase)
                                            : Qt.ImhNoPredictiveText
                background: null
                onTextEdited: field.edited(text)
                onActiveFocusChanged: if (activeFocus) root.showInView(field)
                onAccepted: root.focusLabel(root.screenState._advanceOrSubmit(field.label))
                Keys.onPressed: event => root.keyDown(field.label, event)
            }
            Item {
                id: trailingSlot
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                children: field.trailing ? [field.trailing] : []
            }
        }
        Text {
            objectName: field.label + "Error"
            visible: field.error !== ""
            text: field.error
            textFormat: Text.PlainText
            color: AppTheme.errorColor
            font.pixelSize: 12
        }
    }

    AppBackground {
        anchors.fill: parent
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                objectName: "backButton"
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 22
                color: backTap.pressed ? AppTheme.shade : "transparent"

                PathIcon {
                    id: arrow
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    name: "arrow_back"
                    color: AppTheme.bodyText
                }
                TapHandler {
                    id: backTap
                    onTapped: root.screenState._retour(root.Navigator.navigator ? root.Navigator.navigator.canPop : false)
                }
            }
            Text {
                Layout.fillWidth: true
                text: L10n.configurePlaylist
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                color: AppTheme.bodySmall
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            LanguageSelector {
                localeProvider: root.localeProvider
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: AppTheme.cardRadius
            color: AppTheme.withOpacity(AppTheme.surface, 0.85)

            Flickable {
                id: form
                objectName: "form"
                anchors.fill: parent
                anchors.margins: 20
                clip: true
                contentWidth: width
                contentHeight: column.implicitHeight
                boundsBehavior: Flickable.StopAtBounds

                NumberAnimation {
                    id: scroller
                    target: form
                    property: "contentY"
                    duration: 200
                    easing.type: Easing.OutCubic
                }

                ColumnLayout {
                    id: column
                    width: form.width
                    spacing: 18

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12

                        ModeButton {
                            id: xtreamMode
                            label: "xtreamMode"
                            text: L10n.xtreamLogin
                            selected: root.screenState.mode === "xtream"
                        }
                        ModeButton {
                            id: m3uMode
                            label: "m3uMode"
                            text: L10n.m3uUrl
                            selected: root.screenState.mode === "m3u"
                        }
                    }

                    TvField {
                        id: playlistField
                        label: "playlist"
                        autofocus: true
                        title: L10n.playlistName
                        text: root.screenState.playlistName
                        onEdited: text => root.screenState.playlistName = text
                    }
                    TvField {
                        id: usernameField
                        visible: root.screenState.mode === "xtream"
                        label: "username"
                        title: L10n.username
                        text: root.screenState.username
                        onEdited: text => root.screenState.username = text
                    }
                    TvField {
                        id: hostField
                        visible: root.screenState.mode === "xtream"
                        label: "host"
                        title: L10n.host
                        hint: L10n.serverUrlHint
                        url: true
                        text: root.screenState.host
                        onEdited: text => root.screenState.host = text
                    }
                    TvField {
                        id: passwordField
                        visible: root.screenState.mode === "xtream"
                        label: "password"
                        title: L10n.password
                        echoMode: root.screenState.passwordHidden ? TextInput.Password : TextInput.Normal
                        text: root.screenState.password
                        onEdited: text => root.screenState.password = text
                        trailing: Item {
                            objectName: "eyeButton"
                            anchors.fill: parent
                            activeFocusOnTab: !root.tv

                            TvIcon {
                                anchors.centerIn: parent
                                width: 22
                                height: 22
                                name: root.screenState.passwordHidden ? "eye" : "eyeOff"
                                color: AppTheme.bodySmall
                            }
                            TapHandler {
                                id: eyeTap
                                onTapped: root.screenState.togglePasswordHidden()
                            }
                            HoverHandler {
                                id: eyeHover
                            }
                            ToolTip.visible: eyeHover.hovered
                            ToolTip.text: root.screenState.passwordHidden ? L10n.showPassword : L10n.hidePassword
                            Keys.onPressed: event => {
                                if (!event.isAutoRepeat && (event.key === Qt.Key_Space
                                                            || root.screenState.isOkKey(event.key))) {
                                    event.accepted = true
                                    root.screenState.togglePasswordHidden()
                                }
                            }
                        }
                    }
                    TvField {
                        id: m3uField
                        visible: root.screenState.mode === "m3u"
                        label: "m3uUrl"
                        title: L10n.m3uUrlField
                        url: true
                        text: root.screenState.m3uUrl
                        onEdited: text => root.screenState.m3uUrl = text
                    }

                    FocusScope {
                        id: submitButton
                        objectName: "submit"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 52
                        Layout.topMargin: 6
                        activeFocusOnTab: true
                        enabled: !root.screenState.loading

                        FocusGlow {
                            anchors.fill: parent
                            color: AppTheme.accent
                            radius: AppTheme.buttonRadius
                            blur: 16
                            spread: 2
                            strength: 0.7
                            opacity: submitButton.activeFocus ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: 150 } }
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: AppTheme.buttonRadius
                            color: root.screenState.loading ? AppTheme.withOpacity(AppTheme.buttonBackground, 0.6)
                                                     : AppTheme.buttonBackground
                            border.width: submitButton.activeFocus ? 2.5 : 0
                            border.color: AppTheme.bodyText

                            Text {
                                anchors.centerIn: parent
                                visible: !root.screenState.loading
                                text: L10n.submit
                                textFormat: Text.PlainText
                                color: AppTheme.buttonLabel
                                font.pixelSize: AppTheme.buttonFontSize
                                font.weight: AppTheme.buttonWeight
                            }
                            BusyIndicator {
                                objectName: "submitSpinner"
                                anchors.centerIn: parent
                                width: 26
                                height: 26
                                visible: root.screenState.loading
                                running: visible
                                palette.dark: AppTheme.bodyText
                            }
                        }
                        TapHandler {
                            onTapped: root.screenState._submit()
                        }
                        Keys.onPressed: event => {
                            root.keyDown("submit", event)
                            if (!event.accepted && !event.isAutoRepeat && root.screenState.isOkKey(event.key)) {
                                event.accepted = true
                                root.screenState._submit()
                            }
                        }
                    }
                }
            }
        }
    }

    MessageBar {
        id: messageBar
        objectName: "messageBar"
        anchors.fill: parent
        z: 10
    }
}
