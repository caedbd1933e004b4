/*
 * Checks the QR code twice over: the module grid that encode() returns, then the painted picture,
 * which an external reader has to decode back to the same text. The reader is optional, and
 * without it the test is skipped once the grid has been checked.
 */
#include "widgets/tv/qr_code_item.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The item's drawing on a white ground of `side` pixels.
QImage draw(const QString &text, int side)
{
    QrCodeItem item;
    item.setSize(QSizeF(side, side));
    item.setText(text);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}

} // namespace

TEST(QrCodeItem, DrawsAScannableCodeOfItsText)
{
    const QString payload = QStringLiteral("https://api.zuvex.tv/configurer-tv.php?code=AB12CD");
    int size = 0;
    const QList<bool> modules = QrCodeItem::encode(payload, &size);
    // 21 modules a side is the smallest standard QR code.
    ASSERT_GE(size, 21);
    ASSERT_EQ(modules.size(), qsizetype(size) * size);
    // The finder pattern's corner module is dark, the one inside its ring light.
    EXPECT_TRUE(modules.at(0));
    // Modules are stored row by row, so size + 1 is row 1, column 1; for a side of 21 that is
    // index 22.
    EXPECT_FALSE(modules.at(qsizetype(size) + 1));

    // 240 px with a white margin, as the pairing view shows it.
    QImage image(272, 272, QImage::Format_RGB32);
    // The 240 px code sits at 16, 16 in a picture of 272, leaving 16 px of white on each side for
    // the reader to find its edges.
    image.fill(Qt::white);
    QPainter(&image).drawImage(16, 16, draw(payload, 240));
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qr.png"));
    ASSERT_TRUE(image.save(file));
    QProcess scan;
    scan.start(zbar, {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
    ASSERT_TRUE(scan.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(scan.readAllStandardOutput()).trimmed(), payload);
}

TEST(QrCodeItem, NothingToDrawForAnEmptyText)
{
    // Starts at -1 so that the 0 expected below must have been written by encode().
    int size = -1;
    EXPECT_TRUE(QrCodeItem::encode(QString(), &size).isEmpty());
    EXPECT_EQ(size, 0);
    const QImage image = draw(QString(), 100);
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
}
