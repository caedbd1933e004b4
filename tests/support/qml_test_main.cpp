#include "core/image_network_factory.h"
#include "core/method_channel.h"

#include <QDir>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

// The views' types and files come from the three layers' static QML
// plug-ins linked into this program; their resources are found under qrc:/.
class ViewTestSetup : public QObject
{
    Q_OBJECT
public slots:
    // Preferences, caches and databases go to a fresh folder of this run.
    void applicationAvailable()
    {
        static QTemporaryDir home;
        for (const char *var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const QString dir = home.path() + u'/' + QLatin1String(var);
            QDir().mkpath(dir);
            qputenv(var, dir.toUtf8());
        }
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        MethodChannel::setHost(nullptr);
        ImageNetworkFactory::installOn(engine);
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(zuvex_views, ViewTestSetup)

#include "qml_test_main.moc"
