import QtQuick
import QtQuick.Controls
import Zuvex

// Whether to go on from the stored position or start over. "Resume" has the
// focus when the question opens and shows it at once: a remote user sees
// where OK lands before pressing anything. The answer goes out once, by
// `answered`, when the question closes; Back answers false.
Dialog {
    id: dialog
    objectName: "resumeDialog"

    property string position
    property bool resume: false

    signal answered(bool resume)

    function ask(text) {
        position = text
        resume = false
        open()
    }

    function answer(choice) {
        resume = choice
        close()
    }

    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    // The line keeps the title's margin on both sides, whichever side it
    // reads from.
    leftPadding: 16
    rightPadding: 16
    title: L10n.resumeTitle
    background: Rectangle { color: AppTheme.dialogBackground; radius: 12 }
    header: Text {
        text: L10n.resumeTitle
        textFormat: Text.PlainText
        color: AppTheme.bodyText
        font.pixelSize: 20
        font.bold: true
        padding: 16
    }
    contentItem: Text {
        text: L10n.resumeBody(dialog.position)
        textFormat: Text.PlainText
        color: AppTheme.muted
    }

    // A text button that draws its focus whatever gave it the focus: the
    // style's own look shows only a focus that a key moved.
    component Answer: Button {
        id: answer

        property color tint: AppTheme.bodyText
        readonly property bool focused: activeFocus
        signal chosen()

        flat: true
        leftPadding: 18
        rightPadding: 18
        Keys.onReturnPressed: chosen()
        Keys.onEnterPressed: chosen()
        Keys.onSelectPressed: chosen()
        onClicked: chosen()

        contentItem: Text {
            text: answer.text
            textFormat: Text.PlainText
            color: answer.tint
            font.pixelSize: 15
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: 40
            radius: height / 2
            color: AppTheme.withOpacity(AppTheme.bodyText, answer.focused || answer.down ? 0.16 : (answer.hovered ? 0.08 : 0))
            border.width: answer.focused ? 2 : 0
            border.color: AppTheme.bodyText
        }
    }

    // The remote answers with OK and moves between the two answers with
    // the arrows; Back leaves the question unanswered.
    footer: Row {
        spacing: 8
        padding: 12
        layoutDirection: Qt.RightToLeft
        Answer {
            id: resumeButton
            objectName: "resumeButton"
            text: L10n.resumeAction
            tint: AppTheme.accent
            focus: true
            KeyNavigation.left: restartButton
            onChosen: dialog.answer(true)
        }
        Answer {
            id: restartButton
            objectName: "restartButton"
            text: L10n.restartAction
            tint: AppTheme.muted
            KeyNavigation.right: resumeButton
            onChosen: dialog.answer(false)
        }
    }
    onOpened: resumeButton.forceActiveFocus()
    onClosed: answered(resume)
}
