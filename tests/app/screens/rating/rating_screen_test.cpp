// The support page's operations: the store links through the desktop's URL
// handler, and the recommendation handed to the share layer.
#include "screens/rating/rating_screen.h"

#include "log_capture.h"
#include "models/store_links.h"
#include "test_support.h"
#include "widgets/touch/share_sheet.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QUrlQuery>

namespace {

// Records the links the desktop was asked to open, per scheme.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Links in the order received, across the schemes registered with handle().
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// Redirects link schemes to a recorder, so no real program is started by the tests that register
// one.
class RatingTest : public ::testing::Test
{
protected:
    // Both kinds of handler are global to the process. Left in place, they would call into a
    // recorder or a local variable that is gone when the next test runs.
    void TearDown() override
    {
        for (const char *scheme : {"market", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        ShareSheet::setHandlerForTests({});
    }
    // Qt finds the receiver's slot by this name, so it must match the slot in UrlRecorder.
    void handle(const char *scheme) { QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_urls, "open"); }

    UrlRecorder m_urls;
};

} // namespace

TEST_F(RatingTest, TheStoreApplicationIsAskedFirstAndTheWebPageOnlyWhenItCannotOpen)
{
    handle("market");
    handle("https");
    // Both schemes could open here, so the single recorded link shows that the web page is not
    // opened in addition.
    test::await(RatingScreen::openStore());
    ASSERT_EQ(m_urls.opened.size(), 1);
    EXPECT_EQ(m_urls.opened[0].scheme(), QStringLiteral("market"));
    EXPECT_EQ(QUrlQuery(m_urls.opened[0]).queryItemValue(QStringLiteral("showAllReviews")), QStringLiteral("true"));

    // No program for the store's own links: the web page takes over.
    QDesktopServices::unsetUrlHandler(QStringLiteral("market"));
    m_urls.opened.clear();
    test::await(RatingScreen::openStore());
    ASSERT_EQ(m_urls.opened.size(), 1);
    EXPECT_EQ(m_urls.opened[0], StoreLinks::playStoreReviewsPage());
    EXPECT_EQ(m_urls.opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(QUrlQuery(m_urls.opened[0]).queryItemValue(QStringLiteral("showAllReviews")), QStringLiteral("true"));
}

// A text that already holds the link is returned unchanged. One without it gets the link on a new
// line, and an empty text is replaced by a built-in one that holds it once.
TEST_F(RatingTest, TheRecommendationNamesTheDownloadPageOnce)
{
    const QString download = StoreLinks::downloadPage().toString();
    const QString named = QStringLiteral("Essayez ZUVEX : ") + download;
    EXPECT_EQ(RatingScreen::shareText(named), named);
    EXPECT_EQ(RatingScreen::shareText(QStringLiteral("Essayez ZUVEX")),
              QStringLiteral("Essayez ZUVEX\n") + download);
    const QString fallback = RatingScreen::shareText(QString());
    EXPECT_TRUE(fallback.contains(QStringLiteral("Lecteur IPTV moderne pour vos playlists.")));
    EXPECT_EQ(fallback.count(download), 1);
}

TEST_F(RatingTest, SharingHandsTextSubjectAndTheViewsWindowRectangle)
{
    std::optional<ShareRequest> seen;
    ShareSheet::setHandlerForTests([&](ShareRequest request) -> QCoro::Task<> {
        seen = request;
        co_return;
    });
    QQuickWindow window;
    QQuickItem page(window.contentItem());
    // The page sits directly in the window's content, so its window rectangle equals its own
    // position and size.
    page.setPosition({30, 40});
    page.setSize({300, 200});
    test::await(RatingScreen::shareApp(&page));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->subject, QStringLiteral("ZUVEX IPTV"));
    EXPECT_TRUE(seen->text.contains(StoreLinks::makerHost()));
    EXPECT_EQ(seen->origin, QRectF(30, 40, 300, 200));

    // A view that is not laid out gives no origin.
    QQuickItem unsized(window.contentItem());
    test::await(RatingScreen::shareApp(&unsized));
    // The same variable held a rectangle after the first call, so the second request really
    // arrived without one.
    EXPECT_FALSE(seen->origin.has_value());
}

TEST_F(RatingTest, AFailedShareIsLoggedAndShownOnTheAskingPage)
{
    QQuickWindow window;
    QQuickItem page(window.contentItem());
    QSignalSpy failed(RatingScreen::instance(), &RatingScreen::shareFailed);
    test::LogCapture journal;
    // This desktop's share layer: no mail program for the message.
    test::await(RatingScreen::shareApp(&page));
    EXPECT_EQ(journal.linesStartingWith(QStringLiteral("[Share] Error: ")).size(), 1);
    ASSERT_EQ(failed.count(), 1);
    // The signal names the page that asked, so that other pages can ignore the message.
    EXPECT_EQ(failed[0][0].value<QQuickItem *>(), &page);
    EXPECT_TRUE(failed[0][1].toString().startsWith(QStringLiteral("Erreur de partage: ")));

    // A mail program takes the message: subject and body, nothing else.
    handle("mailto");
    test::await(RatingScreen::shareApp(&page));
    // The count stays at the one earlier failure, so the second attempt reported none.
    EXPECT_EQ(failed.count(), 1);
    ASSERT_EQ(m_urls.opened.size(), 1);
    const QUrlQuery fields(m_urls.opened[0]);
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("ZUVEX IPTV"));
    EXPECT_TRUE(fields.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).contains(StoreLinks::makerHost()));
}

// Unescaped, the "&" in the text would start a separate cc field, and the "+" and line break could
// be altered on the way. Exactly two fields must remain, and both must decode to the original
// text.
TEST_F(RatingTest, TheMessageAddressKeepsSeparatorsInsideItsFields)
{
    const QUrl address = ShareSheet::messageAddress({QStringLiteral("a&cc=x@y.z+b\n2"), QStringLiteral("S&T"), {}});
    const QUrlQuery fields(address);
    EXPECT_EQ(address.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(fields.queryItems().size(), 2);
    EXPECT_FALSE(fields.hasQueryItem(QStringLiteral("cc")));
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("S&T"));
    EXPECT_EQ(fields.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("a&cc=x@y.z+b\n2"));
}

#include "rating_screen_test.moc"
