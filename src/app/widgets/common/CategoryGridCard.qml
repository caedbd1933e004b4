import QtQuick
import Zuvex

// The tile of every category grid: the category's name on a colour pair
// taken from the name, with either a large icon or a mosaic of up to six
// previews of its posters or channel logos. OK or a tap runs `select`, the
// menu keys `menu` (when handled and `menuEnabled`), a pointer long press
// `longPress`. Focused or pressed, it lifts, glows and sweeps a band of
// light across itself.
CategoryGridCardState {
    id: root

    // The kind's icon (an PathIcon name: "live_tv", "movie", "tv", ...).
    property string icon: "folder"
    property real radius: 18

    readonly property bool mosaic: previews.length > 0
    // True from the first time the card is on screen. Until then (in a
    // section of the TV home not shown yet: the home builds them all at
    // once) it asks for none of its previews, which would otherwise queue
    // by the hundred ahead of the pictures of the screen in view.
    property bool shownOnce: visible && parent !== null
    onShownOnceChanged: if (shownOnce) shownOnce = true // no longer bound: kept

    implicitWidth: 220
    implicitHeight: 140

    scale: active ? 1.08 : 1.0
    Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutBack } }

    FocusGlow {
        anchors.fill: parent
        z: -1
        color: root.firstColor
        radius: root.radius
        blur: 16
        spread: 0
        strength: root.active ? 0.75 : 0.18
        hollow: true
        Behavior on strength { NumberAnimation { duration: 180 } }
    }

    RoundedClip {
        id: clipper
        anchors.fill: parent
        radius: root.radius
        scaleHint: 1.08

        // From the top-left corner to the bottom-right one.
        Rectangle {
            readonly property real span: Math.sqrt(root.width * root.width + root.height * root.height)
            width: span
            height: span
            x: (root.width - width) / 2
            y: (root.height - height) / 2
            rotation: Math.atan2(root.height, root.width) * 180 / Math.PI
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: root.gradientStart
                    Behavior on color { ColorAnimation { duration: 180 } }
                }
                GradientStop {
                    position: 1
                    color: root.gradientEnd
                    Behavior on color { ColorAnimation { duration: 180 } }
                }
            }
        }

        Loader {
            anchors.fill: parent
            sourceComponent: root.mosaic ? mosaicLayout : plainLayout
        }

        // The sweep: a soft diagonal band of light that crosses the card
        // from beyond its left edge to beyond its right one on each pass.
        Item {
            objectName: "sweep"
            anchors.fill: parent
            visible: root.active
            readonly property real v: 4 * root.reflet - 2
            readonly property real span: Math.sqrt(root.width * root.width / 4 + root.height * root.height)

            Rectangle {
                width: parent.span
                height: 3 * (root.width + root.height)
                x: (parent.v + 1) / 2 * root.width - width / 2
                y: root.height / 2 - height / 2
                rotation: Math.atan2(root.height, root.width / 2) * 180 / Math.PI
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0.3; color: Qt.alpha(AppTheme.bodyText, 0) }
                    GradientStop { position: 0.5; color: Qt.alpha(AppTheme.bodyText, 0.38) }
                    GradientStop { position: 0.7; color: Qt.alpha(AppTheme.bodyText, 0) }
                }
            }
        }

        Loader {
            anchors.fill: parent
            sourceComponent: root.mosaic ? mosaicLabel : plainLabel
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: root.active ? 2 : 1
        border.color: root.active ? AppTheme.bodyText : Qt.alpha(AppTheme.bodyText, 0.14)
        Behavior on border.color { ColorAnimation { duration: 180 } }
    }

    TapHandler {
        // Without a long-press action a long hold is still a tap.
        longPressThreshold: root.hasLongPress ? Qt.styleHints.mousePressAndHoldInterval / 1000 : 3600
        onPressedChanged: root.pointerDown = pressed
        onCanceled: root.pointerDown = false
        onTapped: root.select()
        onLongPressed: root.longPress()
    }

    Component {
        id: plainLayout

        Item {
            PathIcon {
                readonly property real size: root.height * 0.95
                width: size
                height: size
                x: root.width - size * 0.72
                y: root.height - size * 0.72
                name: root.isFavorites ? "star" : "folder"
                color: AppTheme.bodyText
                opacity: root.active ? 0.16 : 0.08
                Behavior on opacity { NumberAnimation { duration: 180 } }
            }

            Rectangle {
                width: parent.width
                height: parent.height * 0.35
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.alpha(AppTheme.bodyText, 0.14) }
                    GradientStop { position: 1; color: Qt.alpha(AppTheme.bodyText, 0) }
                }
            }
        }
    }

    Component {
        id: plainLabel

        Item {
            Column {
                anchors.centerIn: parent
                width: parent.width - 24
                spacing: 8

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48
                    height: 48
                    radius: 24
                    color: Qt.alpha(AppTheme.bodyText, 0.18)
                    scale: root.active ? 1.12 : 1.0
                    Behavior on scale { NumberAnimation { duration: 180 } }

                    PathIcon {
                        objectName: "plainIcon"
                        anchors.centerIn: parent
                        width: 26
                        height: 26
                        name: root.isFavorites ? "star" : root.icon
                        color: AppTheme.bodyText
                    }
                }

                Text {
                    objectName: "name"
                    width: parent.width
                    text: root.name
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }

    Component {
        id: mosaicLayout

        Item {
            objectName: "mosaic"

            Grid {
                anchors.fill: parent
                columns: 3
                rows: 2

                Repeater {
                    model: 6

                    Item {
                        id: cell
                        required property int index
                        readonly property string source: root.shownOnce ? root.cells[index] : ""
                        width: root.width / 3
                        height: root.height / 2

                        Image {
                            objectName: "cell" + cell.index
                            anchors.fill: parent
                            anchors.margins: root.logos ? 6 : 0.75
                            source: cell.source
                            visible: cell.source !== "" && status === Image.Ready
                            asynchronous: true
                            sourceSize.width: 180
                            fillMode: root.logos ? Image.PreserveAspectFit : Image.PreserveAspectCrop
                            opacity: status === Image.Ready ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: 150 } }
                        }
                    }
                }
            }

            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.alpha(root.firstColor, root.active ? 0.10 : 0.30) }
                    GradientStop { position: 0.5; color: Qt.alpha(root.secondColor, root.active ? 0.25 : 0.45) }
                    GradientStop { position: 1; color: Qt.alpha(AppTheme.shade, 0.88) }
                }
            }
        }
    }

    Component {
        id: mosaicLabel

        Item {
            Row {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 10
                spacing: 8

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    radius: 14
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: root.firstColor }
                        GradientStop { position: 1; color: root.secondColor }
                    }

                    PathIcon {
                        objectName: "mosaicIcon"
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        name: root.icon
                        color: AppTheme.bodyText
                    }
                }

                // Next to its icon whatever the name's own script: a Latin
                // name in an Arabic layout starts at the right too.
                Text {
                    objectName: "name"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 36
                    text: root.name
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    color: AppTheme.bodyText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }
}
