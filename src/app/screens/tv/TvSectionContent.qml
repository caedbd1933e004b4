import QtQuick
import Zuvex

// The content of one section of the TV home: its page, built with what the
// section is given, and built anew whenever the section's key changes.
Loader {
    id: root

    required property TvHomeScreenState screenState
    required property int tab
    required property var section
    required property QtObject localeProvider
    // For the settings: the home was built again for a language just chosen.
    property bool startOnLanguage: false
    readonly property string key: screenState ? screenState.sectionKeys[tab] : ""

    function build() {
        if (!screenState)
            return
        const properties = {}
        if (section.given === "switchTo")
            properties.switchTo = (target) => root.screenState._switchTo(target)
        else if (section.given === "localeProvider") {
            properties.localeProvider = root.localeProvider
            properties.startOnLanguage = root.startOnLanguage
        }
        source = ""
        setSource(section.page, properties)
    }

    focus: true
    // Not before the catalogue holder knows the paired account: loads made
    // earlier would skip its disk cache.
    active: screenState !== null && screenState.sectionsReady

    onKeyChanged: if (active) build()
    onActiveChanged: if (active) build()
    Component.onCompleted: if (active) build()

    onLoaded: {
        // The focus that reaches the section goes on into its page.
        item.focus = true
        if (!screenState)
            return
        if (section.given === "active")
            item.active = Qt.binding(() => root.screenState !== null && root.screenState.currentTab === root.tab)
        root.screenState.setSectionItem(root.tab, item)
    }
}
