/*
 * Checks the list of suite applications and the texts of the page around it. Each model row turns
 * into an action, a label and a description in the chosen language, and press() acts on a row by
 * opening its store link through QDesktopServices. A handler object stands in for the browser and
 * records the links. Language is switched on the live objects, so the same instance is read in
 * French first and in English after.
 */
#include "widgets/tv/apps_page_state.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QSignalSpy>
#include <QUrl>

namespace {

// Takes the links the desktop would open, so no browser starts.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // The handler is registered for the whole process and is called by the slot's name, "open".
    // The slot must therefore stay visible to Qt's meta-object system, which is why the class has
    // Q_OBJECT and the .moc is included at the end.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // Gives https links back to the desktop, so that the catcher affects only the test that
    // created it.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// The order matters, because the tests address rows by number: 0 is expected as installed, 1 as
// downloadable and 2 as coming soon.
QList<ZuvexApp> rows()
{
    return {
        {"iptv", "ZUVEX IPTV", "ZUVEX IPTV", "9NZUVEXIPTV0", "Fr", "En"},
        {"radio", "ZUVEX Radio", "ZUVEX Radio", "9NZUVEXRADIO", "Les radios", "Radio stations"},
        {"notes", "ZUVEX Notes", "ZUVEX Notes", "", "Des notes", "Notes"},
    };
}

QVariant at(const AppsListModel &model, int row, int role)
{
    return model.data(model.index(row), role);
}

} // namespace

TEST(AppsListModel, EachRowShowsInstalledDownloadOrComingSoonInTheChosenLanguage)
{
    using Action = AppsListModel::Action;
    AppsListModel model(rows());
    ASSERT_EQ(model.rowCount(), 3);
    const Action actions[] = {Action::Installed, Action::Download, Action::ComingSoon};
    const char *fr[] = {"Installé", "Télécharger", "Bientôt"};
    const char *en[] = {"Installed", "Download", "Coming soon"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Action(at(model, row, AppsListModel::ActionRole).toInt()), actions[row]) << row;
        EXPECT_EQ(at(model, row, AppsListModel::ActionLabelRole).toString(), QString::fromUtf8(fr[row])) << row;
    }
    EXPECT_EQ(at(model, 1, AppsListModel::DescriptionRole).toString(), QStringLiteral("Les radios"));
    EXPECT_EQ(at(model, 1, AppsListModel::IconRole).toString(), QStringLiteral("assets/apps/radio.png"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setEnglish(true);
    // Changing the language is announced once for the whole list, not once for each of the three
    // rows.
    EXPECT_EQ(changed.size(), 1);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(at(model, row, AppsListModel::ActionLabelRole).toString(), QString::fromUtf8(en[row])) << row;
    EXPECT_EQ(at(model, 1, AppsListModel::DescriptionRole).toString(), QStringLiteral("Radio stations"));
}

TEST(AppsListModel, DownloadOpensTheStorePageOfThatRowOnlyAndTheOtherControlsDoNothing)
{
    UrlCatcher catcher;
    AppsListModel model(rows());
    EXPECT_FALSE(model.press(0)); // installed
    EXPECT_FALSE(model.press(2)); // coming soon
    // With three rows, 3 is one past the last and -1 one before the first; both are refused
    // instead of being looked up.
    EXPECT_FALSE(model.press(3));
    EXPECT_FALSE(model.press(-1));
    EXPECT_TRUE(catcher.opened.isEmpty());

    EXPECT_TRUE(model.press(1));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first().scheme(), QStringLiteral("https"));
    // The link ends with the store id given to row 1 in rows(), which shows that the pressed row
    // chose the page.
    EXPECT_TRUE(catcher.opened.first().toString().endsWith(QStringLiteral("/9NZUVEXRADIO")));
}

TEST(AppsListModel, DefaultRowsAreTheSuiteAllDownloadable)
{
    AppsListModel model;
    ASSERT_EQ(model.rowCount(), StoreLinks::suite().size());
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(AppsListModel::Action(at(model, row, AppsListModel::ActionRole).toInt()),
                  AppsListModel::Action::Download);
}

TEST(AppsPageTexts, FrenchOrEnglish)
{
    AppsPageTexts texts;
    EXPECT_EQ(texts.tooltip(), QStringLiteral("Tous les logiciels ZUVEX"));
    EXPECT_EQ(texts.title(), QStringLiteral("Nos applications"));
    EXPECT_EQ(texts.close(), QStringLiteral("Fermer"));
    EXPECT_EQ(texts.buttonPicture(), QStringLiteral("assets/apps/button.png"));
    texts.setEnglish(true);
    EXPECT_EQ(texts.tooltip(), QStringLiteral("All ZUVEX apps"));
    EXPECT_EQ(texts.title(), QStringLiteral("Our apps"));
    EXPECT_EQ(texts.subtitle(), QStringLiteral("The ZUVEX suite for Windows, free on the Microsoft Store"));
    EXPECT_EQ(texts.close(), QStringLiteral("Close"));
    // The button's picture depends on the language as well, so whatever shows it has to follow the
    // switch along with the texts.
    EXPECT_EQ(texts.buttonPicture(), QStringLiteral("assets/apps/button_en.png"));
}

#include "apps_page_state_test.moc"
