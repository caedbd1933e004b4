#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// The colour and motion rules of the large animated section card: the
// second tint of its face, the validation keys, and where the light sweep
// and the watermark stand at a point `t` (0..1) of the card's 4.2 s clock.
class CarteSectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kPeriodMs = 4200;

    explicit CarteSectionState(QObject *parent = nullptr);

    // Hue + 38 degrees, lightness × 0.85.
    Q_INVOKABLE static QColor _teinte2(const QColor &color);
    // The gradient's first colour: `color` mixed 22 % towards white.
    Q_INVOKABLE static QColor lighter(const QColor &color);
    // Enter, keypad Enter, Select, Space and the game controller's A.
    Q_INVOKABLE static bool _estValidation(int key);
    // The sweep's gradient runs from `sweepFrom` to `sweepTo`, in the card's
    // alignment space (-1..1 on both axes, y downwards).
    Q_INVOKABLE static QPointF sweepFrom(qreal t);
    Q_INVOKABLE static QPointF sweepTo(qreal t);
    // The watermark's vertical offset in pixels.
    Q_INVOKABLE static qreal bob(qreal t);
    Q_INVOKABLE static int periodMs() { return kPeriodMs; }
};
