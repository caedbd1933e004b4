#pragma once

#include "frame/focus_key_machine.h"
#include "frame/focus_node.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The behaviour of a remote-control focus stop (TvFocusable.qml draws it):
// a focus scope that is one stop of the focus policy, keeps a focus node
// (given, or its own), follows its focus, and turns OK keys into `select`
// and `longPress` while it has the focus. Pointer gestures are the view's.
//
// The long-press rules apply only when something handles `longPress`
// (`onLongPress` in QML) and `longPressEnabled` is set; without them OK
// selects on key-down.
class TvFocusableState : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The node to use; null means the element's own (reading gives the one in use).
    Q_PROPERTY(FocusNode *focusNode READ focusNode WRITE setFocusNode NOTIFY focusNodeChanged)
    // Take the focus when first shown, unless another stop of the same
    // focus scope, a text field or a stop of an area that holds the focus
    // (`holdsFocus`) has it.
    Q_PROPERTY(bool autofocus READ autofocus WRITE setAutofocus NOTIFY autofocusChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)
    // An OK key went down here and has not come up yet (long-press mode).
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
    Q_PROPERTY(bool hasLongPress READ hasLongPress NOTIFY hasLongPressChanged)
    // Off: the long-press action, handled or not, is not offered (a tile
    // that has one in some lists only).
    Q_PROPERTY(bool longPressEnabled READ longPressEnabled WRITE setLongPressEnabled NOTIFY longPressEnabledChanged)

public:
    explicit TvFocusableState(QQuickItem *parent = nullptr);
    ~TvFocusableState() override;

    FocusNode *focusNode() const { return m_node; }
    void setFocusNode(FocusNode *node);
    bool autofocus() const { return m_autofocus; }
    void setAutofocus(bool autofocus);
    bool focused() const { return m_focused; }
    bool pressed() const { return m_keys.pressed(); }
    bool hasLongPress() const;
    bool longPressEnabled() const { return m_longPressEnabled; }
    void setLongPressEnabled(bool enabled);

    FocusKeyMachine &keys() { return m_keys; }

signals:
    void select();
    void longPress();
    void focusNodeChanged();
    void autofocusChanged();
    void focusedChanged();
    void pressedChanged();
    void hasLongPressChanged();
    void longPressEnabledChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void useNode(FocusNode *node);
    void focusChanged();
    void scheduleAutofocus();
    void applyAutofocus();

    QPointer<FocusNode> m_node;
    FocusNode *m_ownNode = nullptr;
    FocusKeyMachine m_keys;
    bool m_autofocus = false;
    bool m_autofocusDone = false;
    bool m_focused = false;
    bool m_longPressEnabled = true;
};
