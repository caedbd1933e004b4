/*
 * Draws placeholder pictures in memory and returns them as encoded image bytes. The poster and
 * logo painters both take their colour from hueOf(), so one id gives one hue in either picture.
 * Each paints a local QImage, ends its painter, then hands the image to encoded(); no state is
 * kept between calls.
 */
#include "drawn_pictures.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace drawn {

namespace {

// Multiplying by 47 spreads neighbouring ids round the colour wheel: 1 gives hue 47, 2 gives 94, 8
// gives 376 % 360 = 16. Ids must not be negative, as % keeps the sign.
QColor hueOf(int id)
{
    return QColor::fromHsv((id * 47) % 360, 150, 170);
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 85, as poster hosts commonly serve their JPEG pictures.
    image.save(&buffer, format, qstrcmp(format, "JPEG") == 0 ? 85 : -1);
    return bytes;
}

} // namespace

QByteArray poster(int id, const QString &title, Format format)
{
    QImage image(300, 450, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 450);
    gradient.setColorAt(0, hueOf(id).lighter(130));
    gradient.setColorAt(1, hueOf(id).darker(250));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 60));
    QFont big = painter.font();
    big.setPixelSize(220);
    big.setBold(true);
    painter.setFont(big);
    painter.drawText(QRect(0, 20, 300, 260), Qt::AlignCenter, title.left(1));
    // Taken from the painter, so the title stays bold like the big letter.
    QFont font = painter.font();
    font.setPixelSize(34);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(18, 260, 264, 170), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
    painter.end();
    return encoded(image, format == Format::jpeg ? "JPEG" : "PNG");
}

QByteArray logo(int id, const QString &name)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A new QImage is uninitialised, and the disc leaves the corners unpainted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(hueOf(id));
    painter.setPen(QPen(Qt::white, 8));
    // The 8-pixel pen straddles the outline, so the ring reaches to 4 pixels from the edge.
    painter.drawEllipse(QRectF(8, 8, 240, 240));
    QFont font = painter.font();
    font.setPixelSize(76);
    font.setBold(true);
    painter.setFont(font);
    // The first letter and the number: "Info 12" is "I12".
    const QString mark = name.left(1) + name.section(u' ', -1);
    painter.drawText(QRect(0, 0, 256, 256), Qt::AlignCenter, mark);
    painter.end();
    return encoded(image, "PNG");
}

} // namespace drawn
