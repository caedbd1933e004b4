#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A handle on one focus stop that its owner keeps apart from the element
// showing it: the owner asks for the focus and follows it through the handle,
// and the handle outlives the element it is attached to. An element given
// no handle makes and owns its own.
class FocusNode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasFocus READ hasFocus NOTIFY hasFocusChanged)
    Q_PROPERTY(QString debugLabel READ debugLabel WRITE setDebugLabel NOTIFY debugLabelChanged)
    // The element it is attached to; null while none is.
    Q_PROPERTY(QQuickItem *item READ item WRITE attach NOTIFY itemChanged)

public:
    explicit FocusNode(QObject *parent = nullptr);

    // True while the element or something inside it has the active focus.
    bool hasFocus() const { return m_hasFocus; }
    QString debugLabel() const { return m_debugLabel; }
    void setDebugLabel(const QString &label);
    QQuickItem *item() const { return m_item; }

    // An element attaches the handle it shows; a later element takes it over.
    void attach(QQuickItem *item);
    // Detaches only when `item` is the attached element.
    void detach(QQuickItem *item);

    // Gives the attached element the active focus; nothing while detached.
    Q_INVOKABLE void requestFocus();

signals:
    void hasFocusChanged();
    void debugLabelChanged();
    void itemChanged();

private:
    void refresh();

    QPointer<QQuickItem> m_item;
    QMetaObject::Connection m_focusConnection;
    QMetaObject::Connection m_destroyedConnection;
    QString m_debugLabel;
    bool m_hasFocus = false;
};
