#include "core/method_channel.h"
#include "frame/image_network_factory.h"
#include "frame/pointer_motion.h"
#include "own_warnings.h"
#include "qml/fake_service.h"
#include "qml/opened_links.h"
#include "qml/player_view_kit.h"
#include "qml/touch_view_kit.h"
#include "qml/view_test_kit.h"
#include "services/app_database.h"
#include "view_layout.h"

#include <QDir>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

// The views' types and files come from the three layers' static QML
// plug-ins linked into this program; their resources are found under qrc:/.
class ViewTestSetup : public QObject
{
    Q_OBJECT
public slots:
    // The views' preferences, databases and caches live in a folder of this
    // run, never in the user's.
    void applicationAvailable()
    {
        for (const char *var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const QString dir = m_home.path() + QLatin1Char('/') + QLatin1String(var);
            QDir().mkpath(dir);
            qputenv(var, dir.toUtf8());
        }
        // As the program does at start: a screen that reaches the catalogue
        // cache before any seeding must find the database, or the cache
        // turns itself off for every later test of the run.
        AppDatabase::ensureInitialized();
        PointerMotion::instance();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        test::failOnOwnWarnings(QStringLiteral(ZUVEX_ALLOWED_WARNINGS));
        MethodChannel::setHost(nullptr);
        ImageNetworkFactory::installOn(engine);
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Made once the application exists: its server needs the event loop.
        if (!m_service)
            m_service = std::make_unique<FakeService>();
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "FakeService", m_service.get());
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "ViewTestKit", &m_kit);
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "TouchViewKit", &m_touchKit);
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "PlayerViewKit", &m_playerKit);
        if (!m_links)
            m_links = std::make_unique<OpenedLinks>();
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "OpenedLinks", m_links.get());
        ViewLayout::install(engine);
    }

private:
    QTemporaryDir m_home;
    std::unique_ptr<FakeService> m_service;
    ViewTestKit m_kit;
    TouchViewKit m_touchKit;
    PlayerViewKit m_playerKit;
    std::unique_ptr<OpenedLinks> m_links;
};

QUICK_TEST_MAIN_WITH_SETUP(zuvex_views, ViewTestSetup)

#include "qml_test_main.moc"
