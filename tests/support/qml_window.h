#pragma once

#include <QByteArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace test {

// A view made from QML text (after "import QtQuick" and "import Zuvex"),
// shown in a window of its own, for tests that drive a view with key
// events as the window delivers them. `root()` is null when the text does
// not build; `error()` says why.
class QmlWindow
{
public:
    explicit QmlWindow(const QByteArray &body, const QVariantMap &initialProperties = {}, QSize size = {800, 600});
    ~QmlWindow();

    QQuickItem *root() const { return m_root.get(); }
    QQuickWindow &window() { return m_window; }
    QString error() const { return m_error; }

    // A key press alone (any key code, repeats included), or a press and
    // release of a key that Qt names.
    void press(int key, bool autoRepeat = false);
    void click(int key);
    // The objectName of the item that has the active focus.
    QString focusedName() const;

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
    QString m_error;
};

} // namespace test
