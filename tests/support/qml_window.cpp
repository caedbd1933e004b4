/*
 * Builds an item from QML text, shows it in its own window and sends that window key events. The
 * constructor stops at the first step that fails and keeps the message, so a null root comes with
 * an error; a window not exposed in time leaves an error beside a valid root.
 */
#include "qml_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QTest>

namespace test {

QmlWindow::QmlWindow(const QByteArray &body, const QVariantMap &initialProperties, QSize size)
{
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&m_engine);
    component.setData("import QtQuick\nimport Zuvex\n" + body, QUrl(QStringLiteral("qrc:/Zuvex/test.qml")));
    // Qt 6.4 crashes creating a component that did not build.
    if (!component.isReady()) {
        m_error = component.errorString();
        return;
    }
    m_root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(initialProperties)));
    if (!m_root) {
        m_error = component.errorString();
        return;
    }
    // This places the item in the scene; m_root still owns it.
    m_root->setParentItem(m_window.contentItem());
    m_window.resize(size);
    m_window.show();
    if (!QTest::qWaitForWindowExposed(&m_window))
        m_error = QStringLiteral("the window was not shown");
}

// Members go in reverse order: the item before its window, the window before the engine.
QmlWindow::~QmlWindow() = default;

void QmlWindow::press(int key, bool autoRepeat)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    // Delivered before the call returns, with no release after it.
    QCoreApplication::sendEvent(&m_window, &event);
}

void QmlWindow::click(int key)
{
    QTest::keyClick(&m_window, Qt::Key(key));
}

QString QmlWindow::focusedName() const
{
    QQuickItem *item = m_window.activeFocusItem();
    return item ? item->objectName() : QString();
}

} // namespace test
