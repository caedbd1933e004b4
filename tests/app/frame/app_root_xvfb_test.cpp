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
class WindowHost final : public zuvex::ModuleHost
{
public:
    WindowHost() { m_window.resize(1280, 720); }
    QQmlEngine *qmlEngine() override { return &m_engine; }
    QQuickWindow *window() override { return &m_window; }
    QString dataPath() const override { return {}; }
    void invokeMethod(const QString &, const QString &, const QCborValue &,
                      std::function<void(const zuvex::ChannelResult &)>) override
    {
    }
    void setEventHandler(const QString &, std::function<void(const QString &, const QCborValue &)>) override {}

private:
    // The window, and the views in it, go before the engine.
    QQmlEngine m_engine;
    QQuickWindow m_window;
};

QList<QQuickItem *> childrenOf(QQuickWindow *window)
{
    return window->contentItem()->childItems();
}

class AppRootXvfbTest : public ::testing::TestWithParam<Qt::LayoutDirection>
{
protected:
    void SetUp() override { QGuiApplication::setLayoutDirection(GetParam()); }
    void TearDown() override { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
};

TEST_P(AppRootXvfbTest, TheSplashIsDrawnBeforeTheRootWhichShowsItsPictureFromItsFirstFrame)
{
    WindowHost host;
    QQuickWindow *window = host.window();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    AppRoot root(&host);
    QPointer<QQuickItem> standIn = root.showSplash();
    ASSERT_TRUE(standIn);
    EXPECT_EQ(childrenOf(window), QList<QQuickItem *>{standIn.data()});
    EXPECT_EQ(standIn->property("color").value<QColor>(), AppTheme::background());
    EXPECT_EQ(standIn->size(), QSizeF(1280, 720));
    // Drawn: the splash's colour, then its picture over the whole window.
    QImage image;
    QTRY_VERIFY_WITH_TIMEOUT((image = window->grabWindow()).pixelColor(640, 360) != AppTheme::background(), 10000);
    EXPECT_TRUE(standIn->property("shown").toUrl().toString().endsWith(QLatin1String("/splash_tv.jpg")));

    QQuickItem *view = test::await(root.monter());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(standIn.isNull());
    // Beside the root, only the controls' overlay for dialogs.
    EXPECT_EQ(childrenOf(window).first(), view);
    EXPECT_EQ(childrenOf(window).size(), 2);
    EXPECT_EQ(view->size(), QSizeF(1280, 720));
    // Where no page draws, the window's ground is the theme's.
    EXPECT_EQ(window->color(), AppTheme::background());
    // The root's own splash found the picture decoded: it shows it at once,
    // so the hand-over draws no empty splash in between.
    auto *splash = view->findChild<QQuickItem *>(QStringLiteral("image"));
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->property("source").toUrl().toString().endsWith(QLatin1String("/splash_tv.jpg")));
    EXPECT_EQ(splash->property("status").toInt(), 1); // Image.Ready
    EXPECT_EQ(window->grabWindow().pixel(640, 360), image.pixel(640, 360));
}

INSTANTIATE_TEST_SUITE_P(Directions, AppRootXvfbTest, ::testing::Values(Qt::LeftToRight, Qt::RightToLeft),
                         [](const auto &info) {
                             return info.param == Qt::LeftToRight ? std::string("LeftToRight")
                                                                  : std::string("RightToLeft");
                         });

} // namespace
