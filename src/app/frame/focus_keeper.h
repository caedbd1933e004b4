#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Keeps the remote-control focus on a stop the user sees, for the whole
// window it stands in.
//
// Every dialog, sheet and menu that takes the focus gives it back when it
// closes, however it closes (Back, Escape, one of its answers, a click
// outside): to the stop that held it when the popup opened, or, when that
// stop is gone or hidden, to the stop of the page under it nearest to where
// it stood. A closing popup would otherwise leave the focus on the window's
// root, where no key reaches anything.
//
// And when the focus falls to nothing, to a hidden item or to an item
// outside the top page for longer than a page takes to place it, the top
// page's first stop in reading order takes it and `rescued` names the item
// that lost it: that is a fault of the view that lost it, which the owner
// reports.
class FocusKeeper : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    // How long the focus may stay lost before it is taken back: a page
    // that moves the focus itself (after a frame, once its list is laid
    // out) does so well within it.
    static constexpr int kGraceMs = 400;
    // How long after a popup has closed a focus that falls still goes back
    // near the stop that opened it, as the popup's own return.
    static constexpr int kReturnMs = 1500;

    explicit FocusKeeper(QQuickItem *parent = nullptr);
    ~FocusKeeper() override;

    // The dialog, sheet or menu that `item` lies in, or null.
    static QObject *popupOf(QQuickItem *item);

signals:
    // `lost` held the focus last, `taker` has it now.
    void rescued(const QString &lost, const QString &taker);

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private slots:
    void focusChanged();
    void popupClosed();
    void check();

private:
    struct Opener
    {
        QPointer<QQuickItem> item;
        QRectF rect;
    };

    void watch(QQuickWindow *window);
    // The page on top of the stack this keeper's page lies in, or the
    // keeper's parent when it lies in none.
    QQuickItem *topPage() const;
    // `item` is the top page or lies in it, and is shown.
    bool inTopPage(QQuickItem *item) const;
    // `item` is a stop (or a text field) shown in the top page.
    bool isStop(QQuickItem *item) const;
    // The top page's stops whose middle the user sees, text fields aside.
    QList<QQuickItem *> seenStops() const;
    QQuickItem *nearestStop(const QRectF &rect) const;
    QQuickItem *firstStop() const;
    static QString describe(QQuickItem *item);
    static QRectF sceneRect(QQuickItem *item);

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_focused;
    QPointer<QQuickItem> m_lastWell;
    QString m_lastWellName;
    QHash<QObject *, Opener> m_openers;
    QRectF m_returnRect;
    QDeadlineTimer m_returning{0};
    QTimer m_grace;
};
