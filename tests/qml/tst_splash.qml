import QtQuick
import QtTest
import Zuvex

TestCase {
    id: testCase
    name: "Splash"
    when: windowShown
    visible: true
    width: 1400
    height: 1400

    Component {
        id: splash
        EcranLancement {}
    }

    function test_pictureFollowsTheWindowShape_data() {
        return [
            { tag: "taller than wide", w: 720, h: 1280, file: "splash.png" },
            { tag: "default window", w: 1280, h: 720, file: "splash_tv.jpg" },
            { tag: "equal sides", w: 800, h: 800, file: "splash_tv.jpg" },
        ]
    }

    function test_pictureFollowsTheWindowShape(data) {
        const s = createTemporaryObject(splash, testCase, { width: data.w, height: data.h })
        compare(Qt.colorEqual(s.color, "#0A1628"), true)
        verify(String(s.wanted).endsWith("/assets/splash/" + data.file), String(s.wanted))
        tryCompare(s, "shown", s.wanted)
        const image = findChild(s, "image")
        tryCompare(image, "status", Image.Ready)
        compare(image.fillMode, Image.PreserveAspectCrop)
        compare(image.width, data.w)
        compare(image.height, data.h)
    }

    function test_aResizedWindowGetsTheOtherPicture() {
        const s = createTemporaryObject(splash, testCase, { width: 1280, height: 720 })
        tryVerify(() => String(s.shown).endsWith("splash_tv.jpg"))
        s.width = 720
        s.height = 1280
        tryVerify(() => String(s.shown).endsWith("splash.png"))
    }
}
