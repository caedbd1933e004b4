import QtQuick
import Zuvex

// The frame of the touch detail sheets: a centred ring while the sheet
// loads, then a page that always scrolls, under a 280 px picture header that
// collapses to a pinned 56 px bar with the back arrow and the star.
FocusScope {
    id: root

    property bool loading: true
    // Empty: a plain dark header.
    property string imageUrl
    // Shown when `imageUrl` cannot be loaded; empty, or failing as well:
    // the plain dark header.
    property string fallbackUrl
    property bool favorite: false
    // The sheet's column.
    default property alias content: column.data
    readonly property alias flickable: page

    signal toggleFavorite()

    readonly property real expandedHeight: 280
    readonly property real barHeight: 56
    // The column's sides: room for a full-width button focused at 1.04 (the
    // film's Play button) to grow and glow whole inside the page.
    readonly property real sidePadding: AppTheme.buttonSideRoom(page.width, 1.04)

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    LoadingIndicator {
        objectName: "spinner"
        anchors.centerIn: parent
        visible: root.loading
        color: AppTheme.accent
    }

    Flickable {
        id: page
        objectName: "page"
        anchors.fill: parent
        visible: !root.loading
        // One pixel more than the window, so that the page scrolls even
        // when the sheet is short.
        contentHeight: Math.max(height + 1, root.expandedHeight + column.implicitHeight + 32)
        boundsBehavior: Flickable.DragOverBounds
        clip: true

        Column {
            id: column
            objectName: "column"
            x: root.sidePadding
            y: root.expandedHeight + 16
            width: page.width - 2 * root.sidePadding
            spacing: 16
        }
    }

    Item {
        id: header
        objectName: "header"
        visible: !root.loading
        width: parent.width
        height: Math.max(root.barHeight, root.expandedHeight - Math.max(0, page.contentY))
        clip: true

        Rectangle {
            objectName: "headerFill"
            anchors.fill: parent
            color: AppTheme.darkCard
        }
        Image {
            id: headerImage
            objectName: "headerImage"

            // The picture of `imageUrl` failed: the fallback stands in.
            property bool fellBack: false

            width: parent.width
            height: root.expandedHeight
            anchors.bottom: parent.bottom
            source: fellBack ? root.fallbackUrl : root.imageUrl
            // The dark fill shows while the picture loads and when it fails.
            visible: status === Image.Ready
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            onStatusChanged: {
                if (status === Image.Error && !fellBack)
                    fellBack = true
            }
            Connections {
                target: root
                function onImageUrlChanged() { headerImage.fellBack = false }
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: AppTheme.withOpacity(AppTheme.shade, 0.85) }
            }
        }

        Item {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 4
            width: root.barHeight; height: root.barHeight
            PathIcon {
                anchors.centerIn: parent
                name: "arrow_back"
                color: AppTheme.bodyText
            }
            TapHandler {
                onTapped: {
                    const nav = root.Navigator.navigator
                    if (nav && nav.canPop)
                        nav.pop()
                }
            }
        }
        Item {
            objectName: "star"
            anchors.right: parent.right
            anchors.rightMargin: 4
            width: root.barHeight; height: root.barHeight
            PathIcon {
                anchors.centerIn: parent
                name: root.favorite ? "star" : "star_border"
                color: root.favorite ? AppTheme.kindFavorites : AppTheme.bodyText
            }
            TapHandler {
                onTapped: root.toggleFavorite()
            }
        }
    }
}
