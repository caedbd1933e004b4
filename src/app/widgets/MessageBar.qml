import QtQuick
import Zuvex

// The page's message strip. Lay it over the whole page: only the strip at
// the bottom takes pointer input, the rest lets it through.
Item {
    id: root

    readonly property alias texteAffiche: etat.texteAffiche
    readonly property alias actionAffichee: etat.actionAffichee
    readonly property alias enAttente: etat.enAttente

    signal actionDeclenchee(int id)

    function montrer(texte, options) { return etat.montrer(texte, options || {}) }
    function remplacer(texte, options) { return etat.remplacer(texte, options || {}) }
    function fermer() { etat.fermer() }

    MessageBarState {
        id: etat
        onActionDeclenchee: id => root.actionDeclenchee(id)
    }

    Rectangle {
        id: barre
        objectName: "barreMessage"

        readonly property bool erreur: etat.tonAffiche === "erreur"

        visible: etat.affiche
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: (root.width - width) / 2
        width: Math.min(root.width - 32, 640)
        height: Math.max(48, contenu.implicitHeight + 24)
        radius: 8
        color: erreur ? AppTheme.erreur : AppTheme.darkCard

        // A sideways swipe puts the bar away.
        DragHandler {
            id: glisser
            target: barre
            yAxis.enabled: false
            onActiveChanged: {
                if (!active) {
                    if (Math.abs(barre.x - (root.width - barre.width) / 2) > barre.width / 3)
                        etat.fermer()
                    barre.x = Qt.binding(() => (root.width - barre.width) / 2)
                }
            }
        }

        Row {
            id: contenu
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 8

            Text {
                width: contenu.width - (bouton.visible ? bouton.width + contenu.spacing : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: etat.texteAffiche
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: AppTheme.texte
                font.pixelSize: 14
            }

            Text {
                id: bouton
                visible: etat.actionAffichee.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: etat.actionAffichee
                textFormat: Text.PlainText
                color: barre.erreur ? AppTheme.texte : AppTheme.accent
                font.pixelSize: 14
                font.bold: true
                padding: 8

                MouseArea {
                    anchors.fill: parent
                    onClicked: etat.declencherAction()
                }
            }
        }
    }
}
