#include "widgets/common/carte_section_state.h"

#include "frame/focus_key_machine.h"

#include <QtMath>

#include <algorithm>

CarteSectionState::CarteSectionState(QObject *parent)
    : QObject(parent)
{
}

QColor CarteSectionState::_teinte2(const QColor &color)
{
    const QColor hsl = color.toHsl();
    qreal hue = hsl.hslHueF();
    if (hue < 0) // achromatic
        hue = 0;
    const qreal degrees = std::fmod(hue * 360.0 + 38.0, 360.0);
    const qreal lightness = std::clamp(hsl.lightnessF() * 0.85, 0.0, 1.0);
    return QColor::fromHslF(float(degrees / 360.0), hsl.hslSaturationF(), float(lightness), color.alphaF());
}

QColor CarteSectionState::lighter(const QColor &color)
{
    const auto mix = [](float c) { return c + (1.0f - c) * 0.22f; };
    return QColor::fromRgbF(mix(color.redF()), mix(color.greenF()), mix(color.blueF()), color.alphaF());
}

bool CarteSectionState::_estValidation(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
    case Qt::Key_Space:
    case FocusKeyMachine::kGamepadAKey:
        return true;
    default:
        return false;
    }
}

QPointF CarteSectionState::sweepFrom(qreal t)
{
    const qreal v = t * 4.4 - 2.2;
    return {v - 0.6, -1.0};
}

QPointF CarteSectionState::sweepTo(qreal t)
{
    const qreal v = t * 4.4 - 2.2;
    return {v + 0.6, 1.0};
}

qreal CarteSectionState::bob(qreal t)
{
    return 6.0 * std::sin(2.0 * M_PI * t);
}
