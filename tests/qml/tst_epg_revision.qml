import QtQuick
import QtTest
import Zuvex

TestCase {
    name: "EpgRevision"

    Item {
        id: row
        property int revision: EpgService.revision
    }

    function test_revisionIsBindable() {
        compare(row.revision, EpgService.revision)
        verify(row.revision >= 0)
    }
}
