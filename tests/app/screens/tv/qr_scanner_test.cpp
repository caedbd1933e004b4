/*
 * Checks QR reading at two levels: decodeQrImage on still pictures, and QrScannerState on frames
 * pushed into a video sink, so no camera is needed. qrImage draws a code with the program's own
 * encoder and frameOf turns a picture into a video frame. The scanner reads frames until one holds
 * text, then reports that text a single time.
 */
#include "screens/tv/qr_scanner.h"

#include "screens/tv/connect_tv_screen.h"
#include "services/pairing_protocol.h"
#include "widgets/tv/qr_code_item.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrameFormat>

#include <cstring>

namespace {

// `text` as the program's own QR code draws it: `scale` pixels a module,
// dark on white, with a quiet zone of four modules.
QImage qrImage(const QString &text, int scale = 6)
{
    int size = 0;
    // The modules come back as one flat list, row by row, with the side length written to size;
    // module (x, y) is at y * size + x.
    const QList<bool> modules = QrCodeItem::encode(text, &size);
    // Eight more modules make a margin of four on both sides: a 21-module code at scale 6 is (21 +
    // 8) * 6 = 174 pixels wide.
    const int side = (size + 8) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (modules.at(y * size + x))
                painter.fillRect((x + 4) * scale, (y + 4) * scale, scale, scale, Qt::black);
    return image;
}

// A camera frame showing `image`.
QVideoFrame frameOf(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QVideoFrame frame(QVideoFrameFormat(rgb.size(), QVideoFrameFormat::Format_XRGB8888));
    // If the frame's memory cannot be mapped, an invalid frame is returned, which the scanner test
    // checks with isValid().
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    // Copied line by line, because a frame's lines may be longer than width * 4 bytes and one
    // single copy would then slant the picture.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), rgb.constScanLine(y), size_t(rgb.width()) * 4);
    frame.unmap();
    return frame;
}

} // namespace

TEST(QrScannerTest, TheProgramsOwnQrCodesReadBack)
{
    const QString payload = PairingProtocol::qrPayload(QStringLiteral("K7PM4X"));
    const std::optional<QString> read = decodeQrImage(qrImage(payload));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, payload);
    EXPECT_EQ(ConnectTVScreenState::_extractCodeFromQr(*read), QStringLiteral("K7PM4X"));

    // Smaller, larger, and not a QR code at all.
    EXPECT_EQ(decodeQrImage(qrImage(QStringLiteral("ABCD23"), 3)), QStringLiteral("ABCD23"));
    // Scaling to 500 pixels gives modules that are not a whole number of pixels wide: about 500 /
    // 29 = 17.2 for a 21-module code.
    EXPECT_EQ(decodeQrImage(qrImage(QStringLiteral("ABCD23"), 12).scaled(500, 500)), QStringLiteral("ABCD23"));
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::gray);
    // A plain grey picture and a null image both give no value, not an empty text.
    EXPECT_FALSE(decodeQrImage(blank).has_value());
    EXPECT_FALSE(decodeQrImage(QImage()).has_value());
}

TEST(QrScannerTest, CameraFramesAreReadUntilTheFirstTextWhichIsReportedOnce)
{
    QVideoSink sink;
    QrScannerState state;
    state.setVideoSink(&sink);
    QSignalSpy scanned(&state, &QrScannerState::scanned);

    QImage blank(320, 240, QImage::Format_RGB32);
    blank.fill(Qt::darkGray);
    sink.setVideoFrame(frameOf(blank));
    // Gives the blank frame time to be read, so that a false report would show up before the real
    // code is sent.
    QTest::qWait(100);
    EXPECT_TRUE(scanned.isEmpty());

    // A larger picture with the code in it, as a camera sees it.
    QImage view(640, 480, QImage::Format_RGB32);
    view.fill(Qt::lightGray);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the picture is copied into a frame.
    QPainter(&view).drawImage(200, 120, qrImage(QStringLiteral("k7pm4x"), 5));
    const QVideoFrame frame = frameOf(view);
    ASSERT_TRUE(frame.isValid());
    sink.setVideoFrame(frame);
    // Frames keep coming while one is read; they are dropped or ignored.
    for (int i = 0; i < 5; ++i) {
        sink.setVideoFrame(frameOf(view));
        QTest::qWait(20);
    }
    QTRY_COMPARE_WITH_TIMEOUT(scanned.size(), 1, 5000);
    // The same code was sent several times; this further wait would let a second report arrive
    // before the count is checked again.
    QTest::qWait(200);
    ASSERT_EQ(scanned.size(), 1);
    // The text is reported as read, still in lower case; upper-casing belongs to the code that
    // uses the scan.
    EXPECT_EQ(scanned.first().at(0).toString(), QStringLiteral("k7pm4x"));
}

TEST(QrScannerTest, WithoutACameraTheFlashStaysOffAndFlippingDoesNothing)
{
    QrScannerState state;
    QSignalSpy flash(&state, &QrScannerState::flashChanged);
    state._toggleFlash();
    state._flipCamera();
    EXPECT_FALSE(state.flash());
    EXPECT_FALSE(state.canFlip());
    // A flash that could not be switched must not announce a change either.
    EXPECT_TRUE(flash.isEmpty());
}
