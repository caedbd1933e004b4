// The two halves of a Back on a TV home section: the section's guard on its
// own page stack, then the home's decision once the event has been handled.
#include "widgets/tv/tv_onglet_retour.h"

#include "frame/navigator.h"
#include "screens/tv/tv_home_screen.h"

#include "qml_window.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace {

// A section's state as the live, films and series sections hold it.
class FakeSection : public QObject, public TvOngletRetour
{
    Q_OBJECT
    Q_INTERFACES(TvOngletRetour)

public:
    bool categoryOpen = false;
};

TEST(TabBackOutcome, DecidesFromTheTabAndTheSectionsFlag)
{
    FakeSection marked;
    marked.retourTraite = true;
    EXPECT_EQ(tabBackOutcome(false, 1, &marked), TabBackOutcome::Nothing);
    EXPECT_EQ(tabBackOutcome(true, 0, &marked), TabBackOutcome::Nothing);
    EXPECT_TRUE(marked.retourTraite); // untouched when nothing is decided

    EXPECT_EQ(tabBackOutcome(true, 1, &marked), TabBackOutcome::StayOnTab);
    EXPECT_FALSE(marked.retourTraite);
    EXPECT_EQ(tabBackOutcome(true, 1, &marked), TabBackOutcome::ToWelcome);

    // Favourites and settings have no section state; a state that does not
    // take part counts the same.
    QObject plain;
    EXPECT_EQ(tabBackOutcome(true, 4, nullptr), TabBackOutcome::ToWelcome);
    EXPECT_EQ(tabBackOutcome(true, 2, &plain), TabBackOutcome::ToWelcome);
}

// The TV home's state on its live tab, with the section's page stack and its
// guarded first page: a Back goes through the home's own handling.
class TabBackProtocolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<test::QmlWindow>("NavigatorStack {\n"
                                                 "  id: stack\n"
                                                 "  required property QtObject section\n"
                                                 "  property bool active: true\n"
                                                 "  property bool open: false\n"
                                                 "  property int closes: 0\n"
                                                 "  width: 400; height: 300\n"
                                                 "  initialItem: TabBackGuard {\n"
                                                 "    section: stack.section\n"
                                                 "    active: stack.active\n"
                                                 "    categoryOpen: stack.open\n"
                                                 "    onCloseCategory: { stack.open = false; stack.closes++ }\n"
                                                 "  }\n"
                                                 "}",
                                                 QVariantMap{{"section", QVariant::fromValue<QObject *>(&section)}});
        root = view->root();
        ASSERT_TRUE(root) << view->error().toStdString();
        navigator = root->property("navigator").value<Navigator *>();
        ASSERT_TRUE(navigator);
        home.setSectionNavigator(1, navigator);
        home.setSectionItem(1, navigator->currentPage());
        home._switchTo(1);
    }

    // A Back the home's page did not take: the home asks the shown section's
    // stack, then decides once the event's handlers have run.
    void back()
    {
        home.backRefused();
        QTest::qWait(20);
    }

    int tab() const { return home.currentTab(); }

    void openCategory(bool open) { root->setProperty("open", open); }
    bool categoryOpen() const { return root->property("open").toBool(); }

    FakeSection section;
    std::unique_ptr<test::QmlWindow> view;
    QQuickItem *root = nullptr;
    Navigator *navigator = nullptr;
    TvHomeScreenState home;
};

} // namespace

TEST_F(TabBackProtocolTest, BackWithACategoryOpenClosesItAndStaysOnTheTab)
{
    openCategory(true);
    back();
    EXPECT_FALSE(categoryOpen());
    EXPECT_EQ(tab(), 1);
    EXPECT_FALSE(section.retourTraite);

    // The grid is shown now: the next Back leaves the tab.
    back();
    EXPECT_EQ(tab(), 0);
    EXPECT_FALSE(section.retourTraite);
    EXPECT_EQ(root->property("closes").toInt(), 1);
}

TEST_F(TabBackProtocolTest, BackOnTheCategoryGridGoesToTheWelcomeTab)
{
    back();
    EXPECT_EQ(tab(), 0);
    EXPECT_FALSE(section.retourTraite);
    EXPECT_EQ(root->property("closes").toInt(), 0);
}

TEST_F(TabBackProtocolTest, AnInactiveSectionLetsItsPageGo)
{
    openCategory(true);
    root->setProperty("active", false);
    home._switchTo(4); // the home shows another tab
    back();
    EXPECT_TRUE(categoryOpen());
    EXPECT_FALSE(section.retourTraite);
    EXPECT_EQ(tab(), 0);
}

#include "tv_onglet_retour_test.moc"
