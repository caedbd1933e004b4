/*
 * Covers a category card from its pure helpers up to key handling in a live window. A name is
 * hashed to a small index and mapped to a colour pair, which the card darkens while it is
 * inactive; poster addresses are turned into a fixed grid of cells. Pointer state drives both the
 * gradient and the sweep animation, so those tests toggle it on a bare card. The last test loads
 * the card through QML because key propagation to a parent needs a real focus chain.
 */
#include "widgets/common/category_grid_card_state.h"

#include "frame/focus_key_machine.h"

#include "qml_window.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Each character updates h = (h * 31 + code) & 0x3FFFFFFF. For "abc": 97, then 97 * 31 + 98 =
// 3105, then 3105 * 31 + 99 = 96354, whose last digit is 4.
TEST(CategoryGridCardState, RangIsARolling30BitHashModuloTen)
{
    const std::pair<QString, int> cases[] = {
        {"abc", 4},  // h = 96354
        {"", 0},
        {"a", 7},    // h = 97
        // Long names wrap in the low 30 bits; the result stays in 0..9.
        {QString(200, u'z'), int(([] {
             // Recomputes the expected value independently. With h below 2^30, h * 31 fits easily
             // in 64 bits, so only the mask shortens it.
             quint64 h = 0;
             for (int i = 0; i < 200; ++i)
                 h = (h * 31 + 'z') & 0x3FFFFFFF;
             return h % 10;
         })())},
    };
    for (const auto &[name, index] : cases)
        EXPECT_EQ(CategoryGridCardState::_rang(name), index) << name.toStdString();
}

TEST(CategoryGridCardState, ColoursFollowTheNameAndTheFavouritesFolderIsGold)
{
    EXPECT_EQ(CategoryGridCardState::_couleurs(u"abc", false),
              std::make_pair(QColor(0xB0, 0x26, 0xFF), QColor(0x62, 0x00, 0xEA)));
    EXPECT_EQ(CategoryGridCardState::_couleurs(u"Sport", false), CategoryGridCardState::_couleurs(u"Sport", false));
    // The folder's name is not hashed: any label is gold.
    for (const QString name : {"Favoris", "abc", ""})
        EXPECT_EQ(CategoryGridCardState::_couleurs(name, true),
                  std::make_pair(QColor(0xFF, 0xE5, 0x7F), QColor(0xFF, 0x8F, 0x00)));

    CategoryGridCardState card;
    card.setName(QStringLiteral("abc"));
    EXPECT_EQ(card.firstColor(), QColor(0xB0, 0x26, 0xFF));
    // The favourites flag overrides the name's colours without the name being changed.
    card.setIsFavorites(true);
    EXPECT_EQ(card.firstColor(), QColor(0xFF, 0xE5, 0x7F));
}

TEST(CategoryGridCardState, GradientDarkensTowardBlackWhileInactive)
{
    CategoryGridCardState card;
    card.setName(QStringLiteral("abc")); // 0xFFB026FF, 0xFF6200EA
    // The second argument is the share of black: 0.3 leaves 70% of each channel, so 0xB0 (176)
    // drops to about 123. The end colour is darkened more than the start.
    EXPECT_EQ(card.gradientStart(), CategoryGridCardState::mixWithBlack(QColor(0xB0, 0x26, 0xFF), 0.3));
    EXPECT_EQ(card.gradientEnd(), CategoryGridCardState::mixWithBlack(QColor(0x62, 0x00, 0xEA), 0.45));
    card.setPointerDown(true);
    EXPECT_EQ(card.gradientStart(), QColor(0xB0, 0x26, 0xFF));
    // Even an active card keeps 5% black at the end of its gradient, while the start returns to
    // the plain colour.
    EXPECT_EQ(card.gradientEnd(), CategoryGridCardState::mixWithBlack(QColor(0x62, 0x00, 0xEA), 0.05));

    // Only the colour channels are halved; alpha stays at 128.
    const QColor half = CategoryGridCardState::mixWithBlack(QColor(200, 100, 50, 128), 0.5);
    EXPECT_EQ(half, QColor(100, 50, 25, 128));
}

TEST(CategoryGridCardState, MosaicCellsFillRowByRowAtTheReducedSize)
{
    const QString tmdb = QStringLiteral("https://image.tmdb.org/t/p/original/poster%1.jpg");
    const QString other = QStringLiteral("http://logos.example/tf1.png");

    // TMDB addresses have their size segment replaced by w185, other hosts pass through untouched,
    // and empty strings pad the list to six so the grid keeps its shape.
    const QStringList three = CategoryGridCardState::cellsFor({tmdb.arg(1), other, tmdb.arg(3)});
    EXPECT_EQ(three, QStringList({"https://image.tmdb.org/t/p/w185/poster1.jpg", other,
                                  "https://image.tmdb.org/t/p/w185/poster3.jpg", "", "", ""}));

    QStringList seven;
    for (int i = 1; i <= 7; ++i)
        seven.append(tmdb.arg(i));
    // The seventh poster is dropped, as the grid holds six cells at most.
    const QStringList cells = CategoryGridCardState::cellsFor(seven);
    ASSERT_EQ(cells.size(), 6);
    EXPECT_EQ(cells.last(), "https://image.tmdb.org/t/p/w185/poster6.jpg");
    EXPECT_EQ(CategoryGridCardState::cellsFor({}), QStringList(6, QString()));
}

TEST(CategoryGridCardState, SweepRunsOnlyWhileActiveAndRestartsFromTheLeft)
{
    CategoryGridCardState card;
    EXPECT_FALSE(card.sweepRunning());
    EXPECT_EQ(card.reflet(), 0.0);

    card.setPointerDown(true);
    EXPECT_TRUE(card.active());
    EXPECT_TRUE(card.sweepRunning());
    // The sweep advances with time, so the event loop must run before any progress shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return card.reflet() > 0.05; }, 2000));

    card.setPointerDown(false);
    EXPECT_FALSE(card.sweepRunning());
    // Deactivation resets the progress rather than pausing it, so the next sweep begins at the
    // left edge.
    EXPECT_EQ(card.reflet(), 0.0);
}

// Keys as the window delivers them, game-controller buttons included (Qt
// Quick Test cannot send key codes without a name).
TEST(CategoryGridCardState, MenuKeysOnlyWithAMenuActionRepeatsIgnored)
{
    // The parent scope counts key presses that the focused card leaves unaccepted, which makes
    // "passed" the measure of what the card did not consume.
    test::QmlWindow view("FocusScope {\n"
                         "  property int passed: 0\n"
                         "  property int menus: 0\n"
                         "  property int taps: 0\n"
                         "  Keys.onPressed: (event) => passed++\n"
                         "  property alias card: card\n"
                         "  CategoryGridCard { id: card; width: 200; height: 120; name: 'Sport'\n"
                         "    onSelect: taps++\n"
                         "    onMenu: menus++ }\n"
                         "}");
    QQuickItem *root = view.root();
    ASSERT_TRUE(root) << view.error().toStdString();
    auto *card = root->property("card").value<CategoryGridCardState *>();
    ASSERT_TRUE(card);
    card->forceActiveFocus();

    const auto press = [&view](int key, bool autoRepeat = false) { view.press(key, autoRepeat); };
    for (int key : {int(Qt::Key_Menu), FocusKeyMachine::kGamepadStartKey, FocusKeyMachine::kGamepadYKey})
        press(key);
    EXPECT_EQ(root->property("menus").toInt(), 3);
    EXPECT_EQ(root->property("passed").toInt(), 0);

    press(Qt::Key_Menu, true);
    press(Qt::Key_Return, true);
    EXPECT_EQ(root->property("menus").toInt(), 3);
    EXPECT_EQ(root->property("taps").toInt(), 0);
    // Both auto-repeated presses reach the parent: the card neither acts on them nor swallows
    // them.
    EXPECT_EQ(root->property("passed").toInt(), 2);

    press(Qt::Key_Return);
    EXPECT_EQ(root->property("taps").toInt(), 1);

    // Without a menu action the same keys pass on.
    card->setMenuEnabled(false);
    // Disabling the menu makes the card let this key through, so passed rises from 2 to 3 while
    // menus stays at 3.
    press(FocusKeyMachine::kGamepadYKey);
    EXPECT_EQ(root->property("menus").toInt(), 3);
    EXPECT_EQ(root->property("passed").toInt(), 3);
}
