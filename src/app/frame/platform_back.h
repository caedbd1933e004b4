#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// The keys that raise the Back request on this desktop build, brought to one
// key: a remote's Back (Qt::Key_Back, XF86Back) passes as it is; the mouse's
// back button and Backspace, when no text field has the focus, become a
// Qt::Key_Back press and release sent to the window. Every view that handles
// Back itself (the player, the guide, the search field) therefore sees one
// key whatever the user pressed, and what no view uses reaches the root,
// which asks its navigator to pop. In a text field Backspace still deletes.
// With a dialog, a sheet or a menu holding the focus, Back closes it first,
// as Escape does there, and goes no further.
class PlatformBack : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PlatformBack(QQuickItem *parent = nullptr);
    ~PlatformBack() override;

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QQuickWindow *window);
    void sendBack(QEvent::Type type, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    QObject *openPopup() const;
    // Closes the popup that holds the focus as Escape would; false when
    // there is none.
    bool closePopup(bool autoRepeat);

    QPointer<QQuickWindow> m_window;
    // A Backspace press turned into Back: its release is turned too, even if
    // the focus reached a text field in between.
    bool m_backInProgress = false;
};
