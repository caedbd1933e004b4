// The interface root's arrival in a real window on a virtual display: the
// splash's stand-in first, then the root over it.
#include "frame/app_root.h"
#include "frame/app_theme.h"
#include "test_support.h"

#include <zuvex/module_host.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// What the engine hands the module, with a window of the engine's first size.
class HoteFenetre final : public zuvex::ModuleHost
{
public:
    HoteFenetre() { m_fenetre.resize(1280, 720); }
    QQmlEngine *qmlEngine() override { return &m_moteur; }
    QQuickWindow *window() override { return &m_fenetre; }
    QString dataPath() const override { return {}; }
    void invokeMethod(const QString &, const QString &, const QCborValue &,
                      std::function<void(const zuvex::ChannelResult &)>) override
    {
    }
    void setEventHandler(const QString &, std::function<void(const QString &, const QCborValue &)>) override {}

private:
    // The window, and the views in it, go before the engine.
    QQmlEngine m_moteur;
    QQuickWindow m_fenetre;
};

QList<QQuickItem *> enfants(QQuickWindow *fenetre)
{
    return fenetre->contentItem()->childItems();
}

class AppRootXvfbTest : public ::testing::TestWithParam<Qt::LayoutDirection>
{
protected:
    void SetUp() override { QGuiApplication::setLayoutDirection(GetParam()); }
    void TearDown() override { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
};

TEST_P(AppRootXvfbTest, TheSplashIsDrawnBeforeTheRootWhichShowsItsPictureFromItsFirstFrame)
{
    HoteFenetre hote;
    QQuickWindow *fenetre = hote.window();
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre));

    AppRoot racine(&hote);
    QPointer<QQuickItem> standIn = racine.showSplash();
    ASSERT_TRUE(standIn);
    EXPECT_EQ(enfants(fenetre), QList<QQuickItem *>{standIn.data()});
    EXPECT_EQ(standIn->property("color").value<QColor>(), AppTheme::background());
    EXPECT_EQ(standIn->size(), QSizeF(1280, 720));
    // Drawn: the splash's colour, then its picture over the whole window.
    QImage image;
    QTRY_VERIFY_WITH_TIMEOUT((image = fenetre->grabWindow()).pixelColor(640, 360) != AppTheme::background(), 10000);
    EXPECT_TRUE(standIn->property("shown").toUrl().toString().endsWith(QLatin1String("/splash_tv.jpg")));

    QQuickItem *vue = test::await(racine.monter());
    ASSERT_NE(vue, nullptr);
    EXPECT_TRUE(standIn.isNull());
    // Beside the root, only the controls' overlay for dialogs.
    EXPECT_EQ(enfants(fenetre).first(), vue);
    EXPECT_EQ(enfants(fenetre).size(), 2);
    EXPECT_EQ(vue->size(), QSizeF(1280, 720));
    // Where no page draws, the window's ground is the theme's.
    EXPECT_EQ(fenetre->color(), AppTheme::background());
    // The root's own splash found the picture decoded: it shows it at once,
    // so the hand-over draws no empty splash in between.
    auto *splash = vue->findChild<QQuickItem *>(QStringLiteral("image"));
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->property("source").toUrl().toString().endsWith(QLatin1String("/splash_tv.jpg")));
    EXPECT_EQ(splash->property("status").toInt(), 1); // Image.Ready
    EXPECT_EQ(fenetre->grabWindow().pixel(640, 360), image.pixel(640, 360));
}

INSTANTIATE_TEST_SUITE_P(Sens, AppRootXvfbTest, ::testing::Values(Qt::LeftToRight, Qt::RightToLeft),
                         [](const auto &info) {
                             return info.param == Qt::LeftToRight ? std::string("LeftToRight")
                                                                  : std::string("RightToLeft");
                         });

} // namespace
