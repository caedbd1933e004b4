import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The track dialog: the stream's audio tracks and its subtitles (with "off"),
// the current ones marked. A choice goes to the engine at once and is
// remembered for the next streams; the dialog stays open and shows the new
// selection once the engine reports it. A tap outside or Back closes it.
Popup {
    id: dialog

    // The media engine player (MpvPlayer).
    required property var player

    readonly property TrackChoices choices: trackChoices

    modal: true
    focus: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 380
    height: Math.min(implicitHeight, parent ? parent.height * 0.85 : implicitHeight)
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Rectangle {
        color: AppTheme.withOpacity(AppTheme.shade, 0.54)
    }

    background: Rectangle {
        color: AppTheme.dialogBackground
        radius: 20
    }

    TrackChoices {
        id: trackChoices
        player: dialog.player
    }

    component Titre: RowLayout {
        property string label
        property string icon

        spacing: 8

        PlayerIcon {
            name: parent.icon
            size: 20
            color: AppTheme.accent
        }
        Text {
            Layout.fillWidth: true
            text: parent.label
            textFormat: Text.PlainText
            color: AppTheme.bodyText
            font.pixelSize: 16
            font.bold: true
        }
    }

    // One choice, a row of a section's model.
    component Choix: TvFocusable {
        id: choice

        required property int index
        required property string label
        required property bool selected
        required property bool initialFocus

        autofocus: initialFocus
        Layout.fillWidth: true
        borderRadius: 10

        Rectangle {
            implicitHeight: 44
            radius: 10
            color: choice.selected ? AppTheme.withOpacity(AppTheme.accent, 0.2)
                                  : AppTheme.withOpacity(AppTheme.bodyText, 0.06)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 10

                PlayerIcon {
                    objectName: "mark"
                    name: choice.selected ? "radio_checked" : "radio_unchecked"
                    size: 20
                    color: choice.selected ? AppTheme.accent : AppTheme.muted
                }
                Text {
                    objectName: "label"
                    Layout.fillWidth: true
                    text: choice.label
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 15
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
    }

    contentItem: Flickable {
        // A popup's items join the window's tree only while it shows: its
        // direction is set here, so that nothing is ever laid out left to
        // right first in Arabic.
        LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: column.implicitHeight
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        FocusTraversalGroup {
            width: parent.width
            height: column.implicitHeight

            ColumnLayout {
                id: column
                width: parent.width
                spacing: 8

                Titre {
                    objectName: "audioTitle"
                    Layout.fillWidth: true
                    visible: trackChoices.audio.count > 0
                    label: L10n.audioLabel
                    icon: "volume_up"
                }

                Repeater {
                    model: trackChoices.audio

                    Choix {
                        objectName: "audio" + index
                        onSelect: trackChoices.chooseAudio(index)
                    }
                }

                Titre {
                    objectName: "subtitlesTitle"
                    Layout.fillWidth: true
                    Layout.topMargin: trackChoices.audio.count > 0 ? 12 : 0
                    visible: trackChoices.subtitles.count > 0
                    label: L10n.subtitlesLabel
                    icon: "closed_caption"
                }

                Repeater {
                    model: trackChoices.subtitles

                    Choix {
                        objectName: index === 0 ? "subtitlesOff" : "subtitle" + (index - 1)
                        onSelect: trackChoices.chooseSubtitles(index)
                    }
                }
            }
        }
    }
}
