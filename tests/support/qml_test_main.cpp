#include "core/method_channel.h"

#include <QQmlEngine>
#include <QtQuickTest>

// The views' types and files come from the three layers' static QML
// plug-ins linked into this program; their resources are found under qrc:/.
class ViewTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        MethodChannel::setHost(nullptr);
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(zuvex_views, ViewTestSetup)

#include "qml_test_main.moc"
