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
    void applicationAvailable()
    {
        // Views that store a choice (the language) write into a fresh data
        // folder, never into the user's.
        const QByteArray root = m_home.path().toUtf8();
        for (const char *var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const QByteArray dir = root + "/" + var;
            QDir().mkpath(QString::fromUtf8(dir));
            qputenv(var, dir);
        }
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        MethodChannel::setHost(nullptr);
        engine->addImportPath(QStringLiteral("qrc:/"));
    }

private:
    QTemporaryDir m_home;
};

QUICK_TEST_MAIN_WITH_SETUP(zuvex_views, ViewTestSetup)

#include "qml_test_main.moc"
