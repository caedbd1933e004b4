import QtQuick
import QtTest
import Zuvex

TestCase {
    name: "UserDataRevisions"

    Item {
        id: listener
        property int favorites: FavoritesService.revision
        property int hidden: HiddenCategoriesService.revision
    }

    function test_revisionsAreBindable() {
        compare(listener.favorites, 0)
        compare(listener.hidden, 0)
    }
}
