#include "core/method_channel.h"

#include <QQmlEngine>
#include <QtQuickTest>

// The views' types and files register when the module library loads; touching
// one of its symbols keeps the linker from dropping it.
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
