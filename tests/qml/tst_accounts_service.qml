import QtQuick
import QtTest
import Zuvex

TestCase {
    name: "AccountsServiceBinding"

    Item {
        id: listener
        property int seen: AccountsService.revision
        property bool tv: DeviceType.isTv
    }

    function test_singletonsAreReachable() {
        compare(listener.seen, 0)
        compare(typeof listener.tv, "boolean")
        verify(WindowsUpdateService !== null)
    }
}
