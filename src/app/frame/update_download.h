#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

// The download action of the update dialog (QML: `UpdateDownload.download(link)`):
// asks the system to open the link in the external browser. Only an https
// link is ever opened.
class UpdateDownload : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static UpdateDownload *instance();
    static UpdateDownload *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // False when the link was not handed to the system (not https, or the
    // system refused); nobody waits for the browser.
    Q_INVOKABLE static bool download(const QUrl &link);

    // Tests put their own opener in place of the system's; empty restores it.
    static void setOpenerForTests(std::function<bool(const QUrl &)> opener);

private:
    UpdateDownload() = default;
};
