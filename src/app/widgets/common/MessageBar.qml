import QtQuick
import Zuvex

// The page's message strip. Lay it over the whole page: only the strip at
// the bottom takes pointer input, the rest lets it through.
Item {
    id: root

    readonly property alias texteAffiche: etat.texteAffiche
    readonly property alias actionAffichee: etat.actionAffichee
    readonly property alias enAttente: etat.enAttente
    // A lighter bar only as wide as its text, its text centred: on the dark
    // ground of the TV and live-channel screens the wide dark strip would
    // hardly show.
    property bool compact: false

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
        anchors.bottomMargin: root.compact ? 24 : 16
        x: (root.width - width) / 2
        width: root.compact ? Math.min(root.width - 64, message.implicitWidth + contenu.anchors.leftMargin
                                       + contenu.anchors.rightMargin
                                       + (bouton.visible ? bouton.implicitWidth + contenu.spacing : 0))
                            : Math.min(root.width - 32, 640)
        height: root.compact ? contenu.implicitHeight + 24 : Math.max(48, contenu.implicitHeight + 24)
        radius: root.compact ? 10 : 8
        color: erreur ? AppTheme.erreur : root.compact ? AppTheme.surface : AppTheme.darkCard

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
            anchors.leftMargin: root.compact ? 20 : 16
            anchors.rightMargin: root.compact && !bouton.visible ? 20 : 8
            spacing: 8

            Text {
                id: message
                width: contenu.width - (bouton.visible ? bouton.width + contenu.spacing : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: etat.texteAffiche
                horizontalAlignment: root.compact ? Text.AlignHCenter : Text.AlignLeft
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: AppTheme.texte
                font.pixelSize: root.compact ? 15 : 14
            }

            Text {
                id: bouton
                visible: etat.actionAffichee.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: etat.actionAffichee
                textFormat: Text.PlainText
                color: barre.erreur ? AppTheme.texte : AppTheme.accent
                font.pixelSize: root.compact ? 15 : 14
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
