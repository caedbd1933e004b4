#include "frame/focus_policy.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool horizontal(FocusDirection direction)
{
    return direction == FocusDirection::Left || direction == FocusDirection::Right;
}

// Along the move's axis, and across it.
qreal along(const QPointF &p, FocusDirection direction)
{
    return horizontal(direction) ? p.x() : p.y();
}

qreal across(const QPointF &p, FocusDirection direction)
{
    return horizontal(direction) ? p.y() : p.x();
}

bool beyond(const QRectF &from, const QRectF &candidate, FocusDirection direction)
{
    const QPointF c = candidate.center();
    switch (direction) {
    case FocusDirection::Up:
        return c.y() <= from.top();
    case FocusDirection::Down:
        return c.y() >= from.bottom();
    case FocusDirection::Left:
        return c.x() <= from.left();
    case FocusDirection::Right:
        return c.x() >= from.right();
    }
    return false;
}

bool inBand(const QRectF &from, const QRectF &candidate, FocusDirection direction)
{
    if (horizontal(direction))
        return candidate.top() < from.bottom() && candidate.bottom() > from.top();
    return candidate.left() < from.right() && candidate.right() > from.left();
}

// How much of `from`'s extent across the move `candidate` shares.
qreal overlap(const QRectF &from, const QRectF &candidate, FocusDirection direction)
{
    if (horizontal(direction))
        return std::max(0.0, std::min(from.bottom(), candidate.bottom()) - std::max(from.top(), candidate.top()));
    return std::max(0.0, std::min(from.right(), candidate.right()) - std::max(from.left(), candidate.left()));
}

// Two extents of one kind of stop: within a quarter of each other, which
// a focused stop's growth (up to 1.1) stays well inside.
bool sameSize(qreal a, qreal b)
{
    return std::max(a, b) <= 1.25 * std::min(a, b);
}

bool isFlickable(const QQuickItem *item)
{
    return item->inherits("QQuickFlickable");
}

// Whether a scrolling area moves along an axis (Flickable.flickableDirection:
// 0 automatic, 1 horizontal, 2 vertical, 3 both, 0xc automatic if needed).
bool scrollsAlong(const QQuickItem *flickable, bool alongX)
{
    const int direction = flickable->property("flickableDirection").toInt();
    const qreal content = flickable->property(alongX ? "contentWidth" : "contentHeight").toReal();
    const qreal viewport = alongX ? flickable->width() : flickable->height();
    if (direction == 1 || direction == 2 || direction == 3)
        return (direction & (alongX ? 1 : 2)) && content > viewport;
    return content > viewport;
}

// The scrolling area around `item` that can still scroll towards `direction`.
QQuickItem *scrollingAreaNotAtEdge(QQuickItem *item, QQuickItem *scope, FocusDirection direction)
{
    for (QQuickItem *p = item ? item->parentItem() : nullptr; p && p != scope; p = p->parentItem()) {
        if (!isFlickable(p) || !scrollsAlong(p, horizontal(direction)))
            continue;
        const char *edge = direction == FocusDirection::Up     ? "atYBeginning"
                           : direction == FocusDirection::Down ? "atYEnd"
                           : direction == FocusDirection::Left ? "atXBeginning"
                                                               : "atXEnd";
        return p->property(edge).toBool() ? nullptr : p;
    }
    return nullptr;
}

// The stop that `item` is or lies in.
QQuickItem *stopOf(QQuickItem *item, const QList<QQuickItem *> &stops)
{
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (stops.contains(p))
            return p;
    }
    return nullptr;
}

// The direction `item` is laid out in: its own mirroring, else the
// application's.
Qt::LayoutDirection layoutOf(QQuickItem *item)
{
    if (QQmlContext *context = qmlContext(item)) {
        const QVariant mirrored = QQmlProperty(item, QStringLiteral("LayoutMirroring.enabled"), context).read();
        if (mirrored.isValid())
            return mirrored.toBool() ? Qt::RightToLeft : Qt::LeftToRight;
    }
    return QGuiApplication::layoutDirection();
}

QRectF rectIn(QQuickItem *item, QQuickItem *space)
{
    return item->mapRectToItem(space, QRectF(0, 0, item->width(), item->height()));
}

// The list (ListView, GridView) whose delegates `item` holds, if it is one's
// content.
QQuickItem *listOfContent(QQuickItem *item)
{
    QQuickItem *view = item->parentItem();
    if (!view || !view->inherits("QQuickItemView") || view->property("contentItem").value<QQuickItem *>() != item)
        return nullptr;
    return view;
}

// A list makes the delegates beyond its visible part in the background, a
// slice between two frames at a time. One still being made already stands in
// the list's content, visible and with its stops, but at the content's start
// (over the first delegate) until the list places it. Its stops are none the
// arrows may reach: the list's own item at that place is another.
bool isUnplacedDelegate(QQuickItem *list, QQuickItem *child)
{
    const QPointF middle = child->position() + QPointF(child->width() / 2, child->height() / 2);
    QQuickItem *there = nullptr;
    QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem *, there), Q_ARG(qreal, middle.x()),
                              Q_ARG(qreal, middle.y()));
    return there && there != child;
}

void collectStops(QQuickItem *item, QList<QQuickItem *> &out)
{
    // Of a page stack's pages only the current one: a page still painted
    // while it leaves or while it is being covered, and the interface under
    // a page laid over it, hold no stop the arrows may reach.
    const QQuickItem *page = item->inherits("QQuickStackView")
        ? item->property("currentItem").value<QQuickItem *>() : nullptr;
    const bool stack = page != nullptr;
    QQuickItem *list = listOfContent(item);
    // A list's header, footer and highlight are where the list put them.
    QList<QQuickItem *> listsOwn;
    if (list) {
        for (const char *own : {"headerItem", "footerItem", "highlightItem"})
            listsOwn.append(list->property(own).value<QQuickItem *>());
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible() || !child->isEnabled() || (stack && child != page) ||
            (list && !listsOwn.contains(child) && isUnplacedDelegate(list, child)))
            continue;
        if (child->activeFocusOnTab() && child->width() > 0 && child->height() > 0)
            out.append(child);
        collectStops(child, out);
    }
}

// Scrolls `flickable` so that `node` stands centred. The scroll in flight
// ends as soon as `node` loses the focus: a view that moves the focus on by
// itself (a grid's own arrows) scrolls to the next stop at once, and a
// centring still under way would otherwise carry the view on to the stop
// left, away from the one focused.
void scrollTo(QQuickItem *flickable, QQuickItem *node, const char *property, qreal target, int durationMs,
              const QEasingCurve &curve)
{
    const QString name = QStringLiteral("focusAuCentre_") + QLatin1String(property);
    if (auto *previous = flickable->findChild<QPropertyAnimation *>(name, Qt::FindDirectChildrenOnly)) {
        previous->stop();
        // Unnamed at once: the next look-up finds the new one.
        previous->setObjectName(QString());
        previous->deleteLater();
    }
    if (durationMs <= 0) {
        flickable->setProperty(property, target);
        return;
    }
    auto *animation = new QPropertyAnimation(flickable, property, flickable);
    animation->setObjectName(name);
    animation->setDuration(durationMs);
    animation->setEasingCurve(curve);
    animation->setStartValue(flickable->property(property));
    animation->setEndValue(target);
    QObject::connect(node, &QQuickItem::activeFocusChanged, animation, [animation](bool focused) {
        if (!focused)
            animation->stop();
    });
    animation->start();
}

// A row that scrolls sideways: a horizontal list, or an area that only
// flicks sideways (a search box's suggestion chips).
bool isSidewaysRow(const QQuickItem *item)
{
    if (item->inherits("QQuickListView"))
        return item->property("orientation").toInt() == Qt::Horizontal;
    // Flickable.HorizontalFlick
    return isFlickable(item) && item->property("flickableDirection").toInt() == 1;
}

// A row of cards (a horizontal list, a row of chips) entered from above or
// below starts at the first of the cards on that line in front of the stop
// left, in reading order, rather than at the one nearest that stop's middle
// (or, under a stop as wide as the row, the widest).
QQuickItem *rowEntry(QQuickItem *from, const QRectF &origin, const QList<QQuickItem *> &pool, const QList<QRectF> &rects,
                     qsizetype found, FocusDirection direction, Qt::LayoutDirection layout)
{
    if (horizontal(direction))
        return pool[found];
    QQuickItem *row = pool[found]->parentItem();
    while (row && !isSidewaysRow(row))
        row = row->parentItem();
    if (!row || row->isAncestorOf(from))
        return pool[found];
    qsizetype chosen = found;
    for (qsizetype i = 0; i < pool.size(); ++i) {
        const QRectF &r = rects[i];
        if (r.isEmpty() || !row->isAncestorOf(pool[i]) || !inBand(origin, r, direction) ||
            std::abs(r.center().y() - rects[found].center().y()) > 1.0)
            continue;
        const QRectF &best = rects[chosen];
        if (layout == Qt::RightToLeft ? r.right() > best.right() : r.left() < best.left())
            chosen = i;
    }
    return pool[chosen];
}

} // namespace

bool FocusPolicy::isTextField(const QQuickItem *item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

std::optional<qsizetype> FocusPolicy::nearestInDirection(const QRectF &from, const QList<QRectF> &candidates,
                                                            FocusDirection direction)
{
    // Stops of one line (a row under a move down, a column beside a move
    // sideways) stand within a pixel of each other along the move.
    constexpr qreal kSameLine = 1.0;
    const QPointF origin = from.center();
    std::optional<qsizetype> best;
    bool bestInBand = false;
    qreal bestAlong = 0;
    qreal bestAcross = 0;
    qreal bestOverlap = 0;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QRectF &c = candidates[i];
        if (c.isEmpty() || c == from || !beyond(from, c, direction))
            continue;
        const bool band = inBand(from, c, direction);
        const qreal d = std::abs(along(c.center(), direction) - along(origin, direction));
        const qreal x = std::abs(across(c.center(), direction) - across(origin, direction));
        const qreal shared = overlap(from, c, direction);
        bool better = false;
        if (!best)
            better = true;
        else if (band != bestInBand)
            better = band;
        else if (!band)
            better = x < bestAcross || (x == bestAcross && d < bestAlong);
        else if (std::abs(d - bestAlong) > kSameLine)
            better = d < bestAlong;
        else if (std::abs(shared - bestOverlap) > kSameLine)
            // On the nearest line, the stop most in front of this one.
            better = shared > bestOverlap;
        else
            better = x < bestAcross;
        if (better) {
            best = i;
            bestInBand = band;
            bestAlong = d;
            bestAcross = x;
            bestOverlap = shared;
        }
    }
    // Up or down with nothing straight ahead, the line reached may hold
    // stops of several kinds side by side (a channel and its star): the one
    // of the kind left (as wide, give or take its focus growth) wins over
    // one that only stands closer across.
    if (best && !bestInBand && !horizontal(direction) && !sameSize(from.width(), candidates[*best].width())) {
        std::optional<qsizetype> like;
        qreal likeAcross = 0;
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            const QRectF &c = candidates[i];
            if (c.isEmpty() || c == from || !beyond(from, c, direction) || !sameSize(from.width(), c.width()) ||
                std::abs(std::abs(along(c.center(), direction) - along(origin, direction)) - bestAlong) > kSameLine)
                continue;
            const qreal x = std::abs(across(c.center(), direction) - across(origin, direction));
            if (!like || x < likeAcross) {
                like = i;
                likeAcross = x;
            }
        }
        if (like)
            return like;
    }
    // A sideways move along a row ends at the row's end, rather than
    // jumping to a stop above or below it.
    if (best && !bestInBand && horizontal(direction)) {
        const FocusDirection back = direction == FocusDirection::Left ? FocusDirection::Right : FocusDirection::Left;
        for (const QRectF &c : candidates) {
            if (!c.isEmpty() && c != from && inBand(from, c, direction) && beyond(from, c, back))
                return std::nullopt;
        }
    }
    return best;
}

std::optional<qsizetype> FocusPolicy::firstInDirection(const QList<QRectF> &candidates, FocusDirection direction)
{
    if (candidates.isEmpty())
        return std::nullopt;
    const auto key = [direction](const QRectF &r) {
        switch (direction) {
        case FocusDirection::Down:
            return r.top();
        case FocusDirection::Up:
            return -r.bottom();
        case FocusDirection::Right:
            return r.left();
        case FocusDirection::Left:
            return -r.right();
        }
        return 0.0;
    };
    const auto it = std::min_element(candidates.begin(), candidates.end(),
                                     [&key](const QRectF &a, const QRectF &b) { return key(a) < key(b); });
    return qsizetype(it - candidates.begin());
}

QList<qsizetype> FocusPolicy::readingOrder(const QList<QRectF> &rects, Qt::LayoutDirection layout)
{
    QList<qsizetype> remaining;
    for (qsizetype i = 0; i < rects.size(); ++i)
        remaining.append(i);
    QList<qsizetype> order;
    while (!remaining.isEmpty()) {
        // The row starts at the highest remaining stop and takes every stop
        // whose middle lies within that stop's height.
        const qsizetype top = *std::min_element(remaining.begin(), remaining.end(), [&rects](qsizetype a, qsizetype b) {
            return rects[a].top() < rects[b].top();
        });
        const QRectF &head = rects[top];
        QList<qsizetype> row;
        for (qsizetype i : std::as_const(remaining)) {
            const qreal middle = rects[i].center().y();
            if (i == top || (middle >= head.top() && middle <= head.bottom()))
                row.append(i);
        }
        std::stable_sort(row.begin(), row.end(), [&rects, layout](qsizetype a, qsizetype b) {
            return layout == Qt::RightToLeft ? rects[a].right() > rects[b].right() : rects[a].left() < rects[b].left();
        });
        for (qsizetype i : std::as_const(row))
            remaining.removeOne(i);
        order.append(row);
    }
    return order;
}

qreal FocusPolicy::centredOffset(qreal start, qreal length, qreal viewport, qreal minOffset, qreal maxOffset)
{
    const qreal target = start + length / 2 - viewport / 2;
    if (maxOffset < minOffset)
        return minOffset;
    return std::clamp(target, minOffset, maxOffset);
}

QList<QQuickItem *> FocusPolicy::stops(QQuickItem *scope)
{
    QList<QQuickItem *> out;
    if (scope)
        collectStops(scope, out);
    return out;
}

bool FocusPolicy::inDirection(QQuickItem *scope, QQuickItem *current, FocusDirection direction) const
{
    QList<QQuickItem *> all = stops(scope);
    QQuickItem *from = stopOf(current, all);
    if (!from) {
        QList<QRectF> rects;
        for (QQuickItem *item : std::as_const(all))
            rects.append(rectIn(item, scope));
        const auto first = firstInDirection(rects, direction);
        if (!first)
            return false;
        focusAuCentre(all[*first]);
        return true;
    }
    const QRectF origin = rectIn(from, scope);
    const Qt::LayoutDirection layout = layoutOf(from);
    // Inside a scrolling area that can still scroll that way, the move stays
    // in it while it holds a stop there.
    QList<QQuickItem *> pool = all;
    if (QQuickItem *area = scrollingAreaNotAtEdge(from, scope, direction)) {
        QList<QQuickItem *> inside;
        for (QQuickItem *item : std::as_const(all)) {
            if (area->isAncestorOf(item))
                inside.append(item);
        }
        QList<QRectF> rects;
        for (QQuickItem *item : std::as_const(inside))
            rects.append(item == from ? QRectF() : rectIn(item, scope));
        if (nearestInDirection(origin, rects, direction))
            pool = inside;
    }
    QList<QRectF> rects;
    for (QQuickItem *item : std::as_const(pool))
        rects.append(item == from ? QRectF() : rectIn(item, scope));
    const auto found = nearestInDirection(origin, rects, direction);
    if (!found)
        return false;
    focusAuCentre(rowEntry(from, origin, pool, rects, *found, direction, layout));
    return true;
}

QList<QQuickItem *> FocusPolicy::inReadingOrder(QQuickItem *scope, Qt::LayoutDirection layout)
{
    const QList<QQuickItem *> all = stops(scope);
    QList<QRectF> rects;
    for (QQuickItem *item : all)
        rects.append(rectIn(item, scope));
    QList<QQuickItem *> ordered;
    for (qsizetype i : readingOrder(rects, layout))
        ordered.append(all[i]);
    return ordered;
}

bool FocusPolicy::next(QQuickItem *scope, QQuickItem *current, bool forward) const
{
    const QList<QQuickItem *> order = inReadingOrder(scope, QGuiApplication::layoutDirection());
    if (order.isEmpty())
        return false;
    QQuickItem *from = stopOf(current, order);
    const qsizetype position = from ? order.indexOf(from) : -1;
    qsizetype target = 0;
    if (position < 0)
        target = forward ? 0 : order.size() - 1;
    else
        target = (position + (forward ? 1 : order.size() - 1)) % order.size();
    QQuickItem *chosen = order[target];
    if (chosen == from)
        return false;
    focusAuCentre(chosen);
    return true;
}

bool FocusPolicy::first(QQuickItem *scope) const
{
    const QList<QQuickItem *> order = inReadingOrder(scope, layoutOf(scope));
    if (order.isEmpty())
        return false;
    focusAuCentre(order.first());
    return true;
}

void FocusPolicy::focusAuCentre(QQuickItem *node, int durationMs, std::optional<QEasingCurve> curve) const
{
    if (!node)
        return;
    node->forceActiveFocus(Qt::OtherFocusReason);
    if (!node->window())
        return;
    const QEasingCurve easing = curve.value_or(easeOut());
    // How far the areas already handled will move the node: the outer areas
    // centre it where it will stand, not where it stands now.
    QPointF shift;
    for (QQuickItem *area = node->parentItem(); area; area = area->parentItem()) {
        if (!isFlickable(area))
            continue;
        auto *content = area->property("contentItem").value<QQuickItem *>();
        if (!content || !content->isAncestorOf(node))
            continue;
        const QRectF r = rectIn(node, content).translated(-shift);
        if (scrollsAlong(area, true)) {
            const qreal min = area->property("originX").toReal() - area->property("leftMargin").toReal();
            const qreal max = area->property("originX").toReal() + area->property("contentWidth").toReal() +
                              area->property("rightMargin").toReal() - area->width();
            const qreal now = area->property("contentX").toReal();
            const qreal target = centredOffset(r.x(), r.width(), area->width(), min, max);
            if (!qFuzzyCompare(target + 1, now + 1)) {
                scrollTo(area, node, "contentX", target, durationMs, easing);
                shift.rx() += target - now;
            }
        }
        if (scrollsAlong(area, false)) {
            const qreal min = area->property("originY").toReal() - area->property("topMargin").toReal();
            const qreal max = area->property("originY").toReal() + area->property("contentHeight").toReal() +
                              area->property("bottomMargin").toReal() - area->height();
            const qreal now = area->property("contentY").toReal();
            const qreal target = centredOffset(r.y(), r.height(), area->height(), min, max);
            if (!qFuzzyCompare(target + 1, now + 1)) {
                scrollTo(area, node, "contentY", target, durationMs, easing);
                shift.ry() += target - now;
            }
        }
    }
}

QEasingCurve FocusPolicy::easeOut()
{
    // The usual ease-out: cubic Bézier (0, 0, 0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
