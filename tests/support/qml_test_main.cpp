#include "core/method_channel.h"
#include "http_test_server.h"

#include <QDesktopServices>
#include <QDir>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

// The maker's service as the views' tests fake it (QML: `FakeService` from
// "ZuvexTest"): fixed answers per path on a loopback port, which `use()`
// makes the program's service address until `restore()`.
class FakeService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)

public:
    QString baseUrl() const { return m_server.baseUrl(); }

    Q_INVOKABLE void route(const QString &path, const QString &body, int status = 200, int delayMs = 0)
    {
        test::HttpResponse response = test::HttpResponse::json(body.toUtf8(), status);
        response.delayMs = delayMs;
        m_server.route(path, response);
    }
    Q_INVOKABLE int requestCount(const QString &path) const { return m_server.requestCount(path); }
    Q_INVOKABLE void use() { qputenv("ZUVEX_SERVICE_URL", m_server.baseUrl().toUtf8()); }
    Q_INVOKABLE void restore()
    {
        m_server.clearRequests();
        qputenv("ZUVEX_SERVICE_URL", "http://127.0.0.1:9");
    }

private:
    test::HttpTestServer m_server;
};

// The links the views hand to the desktop (QML: `OpenedLinks` from
// "ZuvexTest"): taken here, so that no browser or store starts during tests.
class OpenedLinks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList urls READ urls NOTIFY urlsChanged)

public:
    OpenedLinks()
    {
        for (const char *scheme : {"http", "https", "ms-windows-store"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedLinks() override
    {
        for (const char *scheme : {"http", "https", "ms-windows-store"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList urls() const { return m_urls; }
    Q_INVOKABLE void clear()
    {
        m_urls.clear();
        emit urlsChanged();
    }

public slots:
    void open(const QUrl &url)
    {
        m_urls.append(url.toString());
        emit urlsChanged();
    }

signals:
    void urlsChanged();

private:
    QStringList m_urls;
};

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
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        MethodChannel::setHost(nullptr);
        engine->addImportPath(QStringLiteral("qrc:/"));
        // Made once the application exists: its server needs the event loop.
        if (!m_service)
            m_service = std::make_unique<FakeService>();
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "FakeService", m_service.get());
        if (!m_links)
            m_links = std::make_unique<OpenedLinks>();
        qmlRegisterSingletonInstance("ZuvexTest", 1, 0, "OpenedLinks", m_links.get());
    }

private:
    QTemporaryDir m_home;
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<OpenedLinks> m_links;
};

QUICK_TEST_MAIN_WITH_SETUP(zuvex_views, ViewTestSetup)

#include "qml_test_main.moc"
