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

    FavoriteButtonState {
        id: probe
        favoriteId: 990001
        name: "Probe"
    }

    // Other views' tests in this program change favourites before this one
    // runs: the counters are compared with the services, not with zero.
    function test_revisionsAreBindable() {
        compare(listener.favorites, FavoritesService.revision)
        compare(listener.hidden, HiddenCategoriesService.revision)
        const before = listener.favorites
        probe.toggle()
        tryVerify(() => listener.favorites > before)
        tryCompare(probe, "isFavorite", true)
        probe.toggle()
        tryCompare(probe, "isFavorite", false)
        compare(listener.favorites, FavoritesService.revision)
    }
}
