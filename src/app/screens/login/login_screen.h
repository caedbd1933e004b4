#pragma once

#include "screens/touch/touch_page_state.h"

#include <QtQml/qqmlregistration.h>

// The state of the sign-in page. This build has no cloud sign-in: the
// button only reports a sign-in error, and the busy flag (a sign-in under
// way) is never set. On a TV-style device the page gives way to the
// pairing screen after its first frame.
class LoginScreenState : public TouchPageState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit LoginScreenState(QObject *parent = nullptr);

    bool busy() const { return false; }

    // Set-up: notes the TV flag, once.
    Q_INVOKABLE void start();
    // After the first frame: on a TV-style device the pairing screen takes
    // this page's place.
    Q_INVOKABLE void firstFrameDrawn();
    Q_INVOKABLE void _onGoogle();

signals:
    void busyChanged();
    // The red bar's text.
    void errorToShow(const QString &text);

private:
    bool m_tv = false;
    bool m_replaced = false;
};
