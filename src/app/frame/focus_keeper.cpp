#include "frame/focus_keeper.h"

#include "frame/focus_policy.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <limits>

FocusKeeper::FocusKeeper(QQuickItem *parent)
    : QQuickItem(parent)
{
    m_grace.setSingleShot(true);
    m_grace.setInterval(kGraceMs);
    connect(&m_grace, &QTimer::timeout, this, &FocusKeeper::check);
}

FocusKeeper::~FocusKeeper()
{
    watch(nullptr);
}

void FocusKeeper::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watch(value.window);
}

void FocusKeeper::watch(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    if (m_focused)
        disconnect(m_focused, nullptr, this, nullptr);
    for (auto it = m_openers.cbegin(); it != m_openers.cend(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
    m_openers.clear();
    m_focused = nullptr;
    m_grace.stop();
    m_window = window;
    if (m_window) {
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusKeeper::focusChanged);
        focusChanged();
    }
}

QObject *FocusKeeper::popupOf(QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem")) {
            QObject *popup = item->parent();
            return popup && popup->inherits("QQuickPopup") ? popup : nullptr;
        }
    }
    return nullptr;
}

QQuickItem *FocusKeeper::topPage() const
{
    for (QQuickItem *item = parentItem(); item; item = item->parentItem()) {
        if (item->inherits("QQuickStackView")) {
            if (auto *page = item->property("currentItem").value<QQuickItem *>())
                return page;
        }
    }
    return parentItem();
}

bool FocusKeeper::inTopPage(QQuickItem *item) const
{
    QQuickItem *page = topPage();
    return item && page && (item == page || page->isAncestorOf(item)) && item->isVisible();
}

bool FocusKeeper::isStop(QQuickItem *item) const
{
    return inTopPage(item) && item->isEnabled() && (item->activeFocusOnTab() || FocusPolicy::isTextField(item));
}

QRectF FocusKeeper::sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QList<QQuickItem *> FocusKeeper::seenStops() const
{
    QList<QQuickItem *> seen;
    if (!m_window)
        return seen;
    const QRectF windowRect(0, 0, m_window->width(), m_window->height());
    const QList<QQuickItem *> all = FocusPolicy::stops(topPage());
    for (QQuickItem *stop : all) {
        // A text field would start typing: the user never chose it.
        if (FocusPolicy::isTextField(stop))
            continue;
        const QPointF middle = sceneRect(stop).center();
        bool shown = windowRect.contains(middle);
        for (QQuickItem *area = stop->parentItem(); area && shown; area = area->parentItem()) {
            if (area->clip())
                shown = sceneRect(area).contains(middle);
        }
        if (shown)
            seen.append(stop);
    }
    return seen;
}

QQuickItem *FocusKeeper::nearestStop(const QRectF &rect) const
{
    QQuickItem *nearest = nullptr;
    qreal best = std::numeric_limits<qreal>::max();
    const QList<QQuickItem *> stops = seenStops();
    for (QQuickItem *stop : stops) {
        const QPointF d = sceneRect(stop).center() - rect.center();
        const qreal distance = d.x() * d.x() + d.y() * d.y();
        if (distance < best) {
            best = distance;
            nearest = stop;
        }
    }
    return nearest;
}

QQuickItem *FocusKeeper::firstStop() const
{
    const QList<QQuickItem *> stops = seenStops();
    if (stops.isEmpty())
        return nullptr;
    QList<QRectF> rects;
    for (QQuickItem *stop : stops)
        rects.append(sceneRect(stop));
    return stops[FocusPolicy::readingOrder(rects, QGuiApplication::layoutDirection()).first()];
}

QString FocusKeeper::describe(QQuickItem *item)
{
    if (!item)
        return QStringLiteral("nothing");
    QString path;
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        if (!i->objectName().isEmpty()) {
            path = i->objectName();
            break;
        }
    }
    const QString kind = QString::fromLatin1(item->metaObject()->className()).section(u'_', 0, 0);
    return path.isEmpty() ? kind : path + QStringLiteral(" (") + kind + u')';
}

void FocusKeeper::focusChanged()
{
    if (m_focused)
        disconnect(m_focused, nullptr, this, nullptr);
    QQuickItem *item = m_window ? m_window->activeFocusItem() : nullptr;
    m_focused = item;
    if (QObject *popup = popupOf(item)) {
        // The focus went into a popup: the stop it came from is the one to
        // give it back to.
        if (!m_openers.contains(popup)) {
            Opener opener{m_lastWell, m_lastWell ? sceneRect(m_lastWell) : QRectF()};
            m_openers.insert(popup, opener);
            connect(popup, SIGNAL(closed()), this, SLOT(popupClosed()));
            connect(popup, &QObject::destroyed, this, [this, popup] { m_openers.remove(popup); });
        }
        m_grace.stop();
        return;
    }
    if (item) {
        // A focused item that goes hidden or disabled loses the focus for
        // the user without the window telling.
        connect(item, &QQuickItem::visibleChanged, this, [this] { m_grace.start(); });
        connect(item, &QQuickItem::enabledChanged, this, [this] { m_grace.start(); });
    }
    if (isStop(item)) {
        m_lastWell = item;
        m_lastWellName = describe(item);
        m_grace.stop();
        return;
    }
    m_grace.start();
}

void FocusKeeper::popupClosed()
{
    QObject *popup = sender();
    const Opener opener = m_openers.take(popup);
    disconnect(popup, nullptr, this, nullptr);
    // A popup that held the focus before this keeper saw any stop (one
    // left open by a page that went away) is not this page's to answer.
    if (!m_window || (!opener.item && opener.rect.isNull()))
        return;
    QQuickItem *now = m_window->activeFocusItem();
    // Until the page has carried out the answer, a focus that falls goes to
    // the stop nearest the opener's place: the answer may take the opener
    // away after this (a hidden category's card, a dropped channel).
    m_returnRect = opener.rect;
    m_returning.setRemainingTime(kReturnMs);
    // Another popup holds the focus, or the answer already placed it on a
    // stop of the page (the channel moved by the arrange menu).
    if (popupOf(now) || isStop(now))
        return;
    // The focus is already elsewhere, outside this page: the page under the
    // popup is going away, and the popup with it.
    if (now && now != m_window->contentItem() && now->isVisible() && !inTopPage(now))
        return;
    if (opener.item && isStop(opener.item)) {
        opener.item->forceActiveFocus(Qt::PopupFocusReason);
        return;
    }
    if (QQuickItem *nearest = nearestStop(opener.rect))
        kPolitiqueFocus.focusAuCentre(nearest);
}

void FocusKeeper::check()
{
    if (!m_window)
        return;
    QQuickItem *item = m_window->activeFocusItem();
    if (popupOf(item) || isStop(item))
        return;
    QQuickItem *page = topPage();
    if (!page || !page->isVisible())
        return;
    // Just after a popup: its return goes on until a stop has the focus.
    if (!m_returning.hasExpired()) {
        if (QQuickItem *nearest = nearestStop(m_returnRect)) {
            kPolitiqueFocus.focusAuCentre(nearest);
            return;
        }
    }
    // Otherwise a page may keep the focus on an item of its own that is no
    // stop (the player's picture takes the keys while its controls hide).
    if (inTopPage(item))
        return;
    QQuickItem *taker = firstStop();
    if (!taker)
        return;
    const QString lost = item && item != m_window->contentItem() && item != m_lastWell ? describe(item)
                                                                                    : m_lastWellName;
    kPolitiqueFocus.focusAuCentre(taker);
    emit rescued(lost.isEmpty() ? QStringLiteral("nothing") : lost, describe(taker));
}
