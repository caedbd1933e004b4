import QtQuick
import QtQuick.Controls
import Zuvex

// The plain filter field of the touch lists: every change of the text is
// reported at once (`changed(text)`), with no delay, no clear button and no
// submit.
Rectangle {
    id: root

    property string hint
    readonly property alias text: field.text

    signal changed(string text)

    implicitWidth: 320
    implicitHeight: field.implicitHeight
    radius: AppTheme.fieldRadius
    color: AppTheme.fieldBackground

    PathIcon {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        name: "search"
        color: AppTheme.muted
    }

    TextField {
        id: field
        objectName: "searchBarField"
        anchors.fill: parent
        focus: true
        placeholderText: root.hint
        horizontalAlignment: TextInput.AlignLeft
        placeholderTextColor: AppTheme.muted
        color: AppTheme.bodyText
        selectionColor: AppTheme.accent
        selectedTextColor: AppTheme.bodyText
        font.pixelSize: 16
        // A field's paddings do not follow the layout's direction: the
        // magnifier's side comes from the mirroring.
        leftPadding: LayoutMirroring.enabled ? 12 : 44
        rightPadding: LayoutMirroring.enabled ? 44 : 12
        topPadding: 12
        bottomPadding: 12
        inputMethodHints: Qt.ImhNone
        background: null
        onTextEdited: root.changed(text)
    }
}
