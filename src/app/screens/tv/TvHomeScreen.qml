import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zuvex

// The TV home: a sidebar of six sections and the current section beside it.
// All six stay built while hidden; every section but settings has its own
// page stack. The home page is never popped: a back action it refuses goes
// to its state, which closes a page of the section, leaves the section for
// the welcome section or, there, asks whether to leave the application.
FocusScope {
    id: root

    required property QtObject localeProvider
    // The section shown first.
    property int initialTab: 0
    // Built again for a language just chosen (on the settings): the settings
    // start on their language tile.
    property bool startOnLanguage: false
    readonly property alias screenState: screenState
    readonly property alias menuNode: menuNode
    readonly property bool canPop: false

    function popInvoked(didPop) {
        if (!didPop)
            screenState.backRefused()
    }

    TvHomeScreenState {
        id: screenState
        onMenuFocusRequested: menuNode.requestFocus()
        onExitRequested: AppExit.confirmerSortie(root)
        // A section that shows another one (the welcome's cards) held the
        // focus, which the hidden section would keep where no one sees it:
        // the section shown takes it. From the sidebar the focus stays there.
        onCurrentTabChanged: {
            for (let item = root.Window.activeFocusItem; item; item = item.parent) {
                if (item === sections) {
                    sectionHosts.itemAt(screenState.currentTab).forceActiveFocus()
                    return
                }
            }
        }
    }

    // OK on a sidebar entry shows its section and leaves the focus on the
    // entry; the arrow towards the section enters it at its first stop in
    // reading order (a catalogue's categories at their first card),
    // whatever that section showed before and whatever the stop nearest the
    // entry.
    function enterSection() {
        const page = screenState.sectionItem(screenState.currentTab)
        if (page && typeof page.enterFromSidebar === "function" && page.enterFromSidebar())
            return true
        const host = sectionHosts.itemAt(screenState.currentTab)
        for (let group = root.parent; host && group; group = group.parent) {
            if (typeof group.focusFirst === "function")
                return group.focusFirst(host)
        }
        return false
    }

    Component.onCompleted: {
        // Kept as it was given: the router forgets its reason once loaded.
        startOnLanguage = startOnLanguage
        screenState._switchTo(initialTab)
        screenState.start()
    }

    FocusNode {
        id: menuNode
        debugLabel: "menuAccueil"
    }

    // Every dialog, sheet and menu gives the focus back to the stop that
    // opened it; a focus lost all the same comes back to a stop the user
    // sees, and the view that lost it is at fault.
    FocusKeeper {
        onRescued: (lost, taker) => console.warn("TvHomeScreen: the focus fell from " + lost + "; " + taker
                                                 + " takes it")
    }

    component SidebarTile: TvFocusable {
        id: tile

        required property int index
        required property var modelData
        required property TvHomeScreenState homeState
        readonly property bool selected: homeState !== null && homeState.currentTab === index

        objectName: "sidebarTile" + index
        focusScale: 1.05
        borderRadius: 10
        Keys.onPressed: (event) => {
            if (event.key === (tile.LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right) && root.enterSection())
                event.accepted = true
        }

        Rectangle {
            implicitWidth: 126
            implicitHeight: 44
            radius: 10
            color: tile.selected ? AppTheme.withOpacity(AppTheme.bodyText, 0.12) : "transparent"

            Row {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 4
                spacing: 8

                TvIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    name: tile.modelData.icon
                    color: tile.selected ? tile.modelData.colour : AppTheme.bodySmall
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 28
                    text: L10n.current.message(tile.modelData.labelKey)
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    color: tile.selected ? AppTheme.bodyText : AppTheme.bodySmall
                    font.pixelSize: 14
                    font.weight: tile.selected ? Font.Bold : Font.Medium
                    // A long label ("Paramètres" in bold) gets a little
                    // smaller before it is cut.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 11
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }

    AppBackground {
        anchors.fill: parent
        style: AppVeilStyle.Uniform
        intensity: 1.0

        RowLayout {
            spacing: 0

            Rectangle {
                objectName: "sidebar"
                // An entry chosen keeps the focus: the section shown beside
                // it asks for the focus when it shows or loads, and has it
                // only once the user moves into it.
                readonly property bool holdsFocus: true
                Layout.preferredWidth: 150
                Layout.fillHeight: true
                color: AppTheme.withOpacity(AppTheme.shade, 0.45)

                Rectangle {
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: AppTheme.withOpacity(AppTheme.bodyText, 0.08)
                }

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    anchors.topMargin: 20
                    spacing: 6

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        Image {
                            source: Qt.resolvedUrl("../../assets/icon/icon.png")
                            sourceSize.width: 26
                            sourceSize.height: 26
                            Layout.preferredWidth: 26
                            Layout.preferredHeight: 26
                        }
                        Text {
                            Layout.fillWidth: true
                            text: "ZUVEX IPTV"
                            textFormat: Text.PlainText
                            color: AppTheme.gold
                            font.pixelSize: 14
                            font.bold: true
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 11
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }

                    Text {
                        objectName: "playlistName"
                        Layout.fillWidth: true
                        Layout.bottomMargin: 14
                        text: screenState.playlistName
                        // Along the reading side, whatever the name's script.
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                        color: AppTheme.bodySmall
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }

                    Repeater {
                        model: screenState.sections

                        SidebarTile {
                            homeState: screenState
                            // A home built again for a language just chosen
                            // starts on the settings' language tile instead.
                            autofocus: index === 0 && !root.startOnLanguage
                            focusNode: index === 0 ? menuNode : null
                            onSelect: screenState._switchTo(index)
                        }
                    }

                    // Reached with the pointer only: the remote's arrows
                    // stop at the last entry.
                    AppsButton {
                        Layout.fillWidth: true
                        Layout.preferredHeight: implicitHeight
                        // 14 px below the last entry, the column's spacing included.
                        Layout.topMargin: 14 - parent.spacing
                        currentAppId: "iptv"
                        english: L10n.localeName.split(/[_-]/)[0] !== "fr"
                    }

                    Item {
                        Layout.fillHeight: true
                    }
                }
            }

            StackLayout {
                id: sections
                objectName: "sections"
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: screenState.currentTab

                Repeater {
                    id: sectionHosts
                    model: screenState.sections

                    Loader {
                        id: sectionHost

                        required property int index
                        required property var modelData

                        objectName: "section" + index
                        sourceComponent: modelData.ownStack ? tabStack : direct

                        Component {
                            id: tabStack
                            PileOnglet {
                                screenState: root.screenState
                                tab: sectionHost.index
                                section: sectionHost.modelData
                                localeProvider: root.localeProvider
                            }
                        }

                        Component {
                            id: direct
                            TvSectionContent {
                                screenState: root.screenState
                                tab: sectionHost.index
                                section: sectionHost.modelData
                                localeProvider: root.localeProvider
                                startOnLanguage: root.startOnLanguage
                            }
                        }
                    }
                }
            }
        }
    }
}
