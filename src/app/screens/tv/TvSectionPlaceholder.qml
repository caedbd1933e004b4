import QtQuick
import QtQuick.Layouts
import Zuvex

// A section of the TV home whose screen is not built yet: its title and,
// for a catalogue kind, how many categories and items the catalogue holder
// served (or the error of a failed load).
FocusScope {
    id: root

    property string title
    property int kind: TvSectionPlaceholderState.None
    readonly property alias etat: etat

    TvSectionPlaceholderState {
        id: etat
        kind: root.kind
    }

    Component.onCompleted: {
        if (kind !== TvSectionPlaceholderState.None)
            etat.load()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 96, 720)
        spacing: 16

        Text {
            objectName: "title"
            Layout.alignment: Qt.AlignHCenter
            text: root.title
            textFormat: Text.PlainText
            color: AppTheme.texte
            font.pixelSize: 28
            font.bold: true
        }

        IndicateurChargement {
            objectName: "spinner"
            Layout.alignment: Qt.AlignHCenter
            visible: etat.loading
            color: AppTheme.accent
        }

        Text {
            objectName: "errorText"
            Layout.fillWidth: true
            visible: !etat.loading && etat.errorText !== ""
            text: etat.errorText
            textFormat: Text.PlainText
            color: AppTheme.erreur
            font.pixelSize: 16
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }

        Text {
            objectName: "counts"
            Layout.alignment: Qt.AlignHCenter
            visible: root.kind !== TvSectionPlaceholderState.None && !etat.loading && etat.errorText === ""
            text: etat.categoryCount + " · " + etat.itemCount
            textFormat: Text.PlainText
            color: AppTheme.textePetit
            font.pixelSize: 18
        }
    }
}
