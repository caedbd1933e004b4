/*
 * Turns a text into a matrix of dark flags once, when the text changes, and paints that stored
 * matrix on each repaint. A text that gives no symbol leaves the size at 0, and nothing is drawn.
 */
#include "widgets/tv/qr_code_item.h"

#include <QPainter>

#include <qrencode.h>

#include <cmath>
#include <memory>

QrCodeItem::QrCodeItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void QrCodeItem::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    // Matrix and size are replaced together, before the signal, because `moduleCount` notifies
    // through `textChanged` too.
    m_modules = encode(text, &m_size);
    emit textChanged();
    update();
}

void QrCodeItem::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

QList<bool> QrCodeItem::encode(const QString &text, int *size)
{
    *size = 0;
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return {};
    // Version 0 lets the library choose the smallest symbol that fits; the deleter frees it on
    // every return path.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_L), &QRcode_free);
    if (!code || code->width <= 0)
        return {};
    const int width = code->width;
    QList<bool> modules(qsizetype(width) * width);
    // The lowest bit of each byte is the module's colour (1 = dark).
    for (qsizetype i = 0; i < modules.size(); ++i)
        modules[i] = (code->data[i] & 1) != 0;
    *size = width;
    return modules;
}

void QrCodeItem::paint(QPainter *painter)
{
    if (m_size <= 0)
        return;
    const qreal side = std::min(width(), height());
    // Whole pixels per module keep every module edge sharp for a scanner.
    const qreal module = std::max<qreal>(1.0, std::floor(side / m_size));
    // With 29 modules in a 200 by 200 item, a module is 6 pixels, the code 174, and both offsets
    // are 13.
    const qreal drawn = module * m_size;
    const qreal left = std::floor((width() - drawn) / 2);
    const qreal top = std::floor((height() - drawn) / 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    for (int y = 0; y < m_size; ++y) {
        for (int x = 0; x < m_size; ++x) {
            if (m_modules.at(qsizetype(y) * m_size + x))
                painter->drawRect(QRectF(left + x * module, top + y * module, module, module));
        }
    }
}
