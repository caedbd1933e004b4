import QtQuick
import QtTest

TestCase {
    name: "Root"
    when: windowShown

    function test_rootLoads() {
        const component = Qt.createComponent("qrc:/Zuvex/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        const root = createTemporaryObject(component, this)
        verify(root !== null)
    }
}
