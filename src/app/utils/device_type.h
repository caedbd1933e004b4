#pragma once

#include "utils/single_flight.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <functional>

class QJSEngine;
class QQmlEngine;

// Whether this is a TV-style (remote-control) device, decided once per
// process. The flag chooses the whole interface: the TV interface when set,
// the touch and desktop interface otherwise. The desktop build always
// answers true; the flag reads false until the detection has ended.
class DeviceType : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isTv READ isTv NOTIFY isTvChanged)
public:
    static DeviceType *instance();
    static DeviceType *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    static bool isTv();
    // The TV flag, detecting it on first use; callers that arrive while the
    // detection runs share it. Never fails: a failed detection gives false.
    static QCoro::Task<bool> ensureInitialized();
    static QCoro::Task<bool> _detect();

    // Test only, beside ZUVEX_TEST_TOUCH=1: the named route in
    // ZUVEX_TEST_ROUTE, handed out the first time only, so that a test opens
    // a touch page that nothing in the program opens by itself; "" otherwise.
    Q_INVOKABLE QString takeTestRoute();

    // Back to unresolved. A test may put its own detection in place of the
    // platform's.
    static void resetForTests(std::function<QCoro::Task<bool>()> detector = {});

signals:
    void isTvChanged();

private:
    DeviceType() = default;
    void setTv(bool value);

    bool m_isTv = false;
    bool m_resolved = false;
    bool m_testRouteTaken = false;
    SingleFlight<bool> m_detection;
    std::function<QCoro::Task<bool>()> m_detector;
};
