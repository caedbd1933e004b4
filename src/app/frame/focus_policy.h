#pragma once

#include <QEasingCurve>
#include <QList>
#include <QRectF>

#include <optional>

class QQuickItem;

enum class FocusDirection { Up, Down, Left, Right };

// The application's focus traversal: Tab and Shift+Tab follow reading order,
// the arrows go to the nearest stop in their direction, and every move it
// makes centres the newly focused stop in each scrolling area around it.
// A stop is a visible, enabled item that takes part in focus traversal
// (activeFocusOnTab).
class FocusPolicy
{
public:
    static constexpr int kCentringDuration = 180;

    // A text field: the user types there, and Backspace deletes.
    static bool isTextField(const QQuickItem *item);

    // --- Geometry, in one coordinate space ---

    // The nearest rectangle in `direction` from `from`: among those whose
    // centre lies beyond `from`'s edge on that side, the nearest along the
    // axis of those that overlap `from`'s band across it (on one line, the
    // one sharing most of that band, then the one closest across); when none
    // overlaps, the one whose centre is closest across the axis, except that
    // a sideways move from a stop with a neighbour in its band on the other
    // side (a row) ends there, and that up or down, on the line reached, a
    // stop as wide as `from` (a channel's half, not its star) goes first.
    static std::optional<qsizetype> nearestInDirection(const QRectF &from, const QList<QRectF> &candidates,
                                                       FocusDirection direction);
    // Where a move in `direction` starts when nothing has the focus: the
    // stop at the far side it comes from (Down: the top-most...).
    static std::optional<qsizetype> firstInDirection(const QList<QRectF> &candidates, FocusDirection direction);
    // Rows from the top, each read along the layout direction.
    static QList<qsizetype> readingOrder(const QList<QRectF> &rects,
                                         Qt::LayoutDirection layout = Qt::LeftToRight);
    // The scroll offset that puts the middle of [start, start + length) in
    // the middle of a viewport, kept within [minOffset, maxOffset].
    static qreal centredOffset(qreal start, qreal length, qreal viewport, qreal minOffset, qreal maxOffset);

    // --- On items ---

    // The stops inside `scope`, in no particular order.
    static QList<QQuickItem *> stops(QQuickItem *scope);
    // The stops inside `scope` in reading order, read along `layout`.
    static QList<QQuickItem *> inReadingOrder(QQuickItem *scope, Qt::LayoutDirection layout);
    // Moves the focus from `current` (a stop or something inside one, or
    // null) to the nearest stop in `direction`; false when there is none.
    bool inDirection(QQuickItem *scope, QQuickItem *current, FocusDirection direction) const;
    // Next (or previous) stop in reading order, wrapping around.
    bool next(QQuickItem *scope, QQuickItem *current, bool forward) const;
    // Moves the focus to the first stop of `scope` in reading order (read
    // in the direction `scope` is laid out in); false when it has none.
    bool first(QQuickItem *scope) const;

    // Gives `node` the active focus, then scrolls every scrolling area that
    // holds it so that it stands in the middle of the visible part,
    // animated over `durationMs` along `curve` (an ease-out by default).
    void focusAuCentre(QQuickItem *node, int durationMs = kCentringDuration,
                       std::optional<QEasingCurve> curve = std::nullopt) const;

    static QEasingCurve easeOut();
};

inline const FocusPolicy kPolitiqueFocus;
