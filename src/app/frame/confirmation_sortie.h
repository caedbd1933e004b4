#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

// Asks before the application is left: a modal dialog over the window of
// `context` with Cancel (focused) and Exit. Only Exit leaves; Cancel, Escape
// or a click outside change nothing.
QCoro::Task<> confirmerSortie(QQuickItem *context);

// QML's road to the same question: `AppExit.confirmerSortie(item)`
// starts it and returns at once.
class ConfirmationSortie : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AppExit)
    QML_SINGLETON

public:
    static ConfirmationSortie *instance();
    static ConfirmationSortie *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    Q_INVOKABLE void confirmerSortie(QQuickItem *context);

    // Leaving the application: the platform's request by default; tests
    // put their own.
    static void quitter();
    static void setQuitForTests(std::function<void()> quitter);

private:
    ConfirmationSortie() = default;
};
