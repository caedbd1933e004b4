import QtQuick
import QtTest
import Zuvex

// The player's guide and list views as they load: the guide of a channel
// without a provider client shows its empty state in the interface's
// language, with the channel's name as plain text.
TestCase {
    id: testCase
    name: "PlayerView"
    when: windowShown
    visible: true
    width: 1000
    height: 600

    Component {
        id: guideComponent
        ChannelGuideScreen {
            anchors.fill: parent
        }
    }

    function test_guide_without_client_shows_the_empty_state() {
        const guide = createTemporaryObject(guideComponent, testCase,
                                            { streamId: 7, name: "|FR| <b>Arte</b> HD", icon: "" })
        verify(guide)
        tryCompare(guide.guideState, "empty", true)
        const empty = findChild(guide, "guideEmpty")
        verify(empty.visible)
        const name = findChild(guide, "channelName")
        compare(name.textFormat, Text.PlainText)
        verify(name.text.indexOf("Arte") >= 0)
        verify(!findChild(guide, "guideList").visible)
    }
}
