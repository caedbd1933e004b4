import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// A read-only card of the provider subscription: status, expiry, days left,
// connections, trial, and a note when the figures are old. Shows what is
// known at once, then asks the provider for a fresh status.
Rectangle {
    id: root

    // Larger texts and spacing on a TV.
    property alias tv: cardState.tv
    readonly property SubscriptionCardState cardState: SubscriptionCardState {
        id: cardState
    }

    implicitWidth: cardColumn.implicitWidth + 2 * cardState.margin
    implicitHeight: cardColumn.implicitHeight + 2 * cardState.margin
    radius: AppTheme.cardRadius
    color: AppTheme.withOpacity(AppTheme.bodyText, 0.05)
    border.width: 1
    border.color: AppTheme.withOpacity(AppTheme.bodyText, 0.08)

    Component.onCompleted: cardState._charger()

    ColumnLayout {
        id: cardColumn
        anchors.fill: parent
        anchors.margins: cardState.margin
        spacing: cardState.tv ? 10 : 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            TvIcon {
                name: "card"
                color: AppTheme.accent
                Layout.preferredWidth: cardState.iconSize
                Layout.preferredHeight: cardState.iconSize
            }
            Text {
                objectName: "subscriptionTitle"
                Layout.fillWidth: true
                // Set, as the lines' texts below, so that it mirrors.
                horizontalAlignment: Text.AlignLeft
                text: L10n.subscription
                textFormat: Text.PlainText
                color: AppTheme.bodyText
                font.pixelSize: cardState.titleSize
                font.bold: true
                elide: Text.ElideRight
            }
            BusyIndicator {
                objectName: "subscriptionSpinner"
                visible: cardState.loading
                running: cardState.loading
                palette.dark: AppTheme.accent
                Layout.preferredWidth: cardState.iconSize
                Layout.preferredHeight: cardState.iconSize
            }
        }

        Text {
            objectName: "subscriptionUnknown"
            visible: !cardState.hasInfo
            text: L10n.subscriptionUnknown
            textFormat: Text.PlainText
            color: AppTheme.bodySmall
            font.pixelSize: cardState.textSize
        }

        Repeater {
            model: cardState.lines

            RowLayout {
                objectName: "subscriptionLine"
                required property var modelData
                readonly property string label: modelData.label
                readonly property string value: modelData.value
                readonly property color valueColour: modelData.colour
                Layout.fillWidth: true
                spacing: 0

                // Aligned on purpose: left to itself, a date or a number
                // would start on the other side from Arabic words.
                Text {
                    Layout.preferredWidth: cardState.labelWidth
                    horizontalAlignment: Text.AlignLeft
                    text: parent.label
                    textFormat: Text.PlainText
                    color: AppTheme.bodySmall
                    font.pixelSize: cardState.textSize
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "subscriptionValue"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: parent.value
                    textFormat: Text.PlainText
                    color: parent.valueColour
                    font.pixelSize: cardState.textSize
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
            }
        }

        Text {
            objectName: "subscriptionStale"
            visible: cardState.stale
            Layout.topMargin: 4
            Layout.fillWidth: true
            text: L10n.subscriptionStale
            textFormat: Text.PlainText
            color: AppTheme.muted
            font.pixelSize: cardState.staleSize
            font.italic: true
            wrapMode: Text.WordWrap
        }
    }
}
