// The 1.x headers warn unless the UTF-8 form of the result text is chosen.
#define ZX_USE_UTF8 1

#include "screens/tv/qr_scanner.h"

#include "utils/run_detached.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

#include <ZXing/ReadBarcode.h>

// Uses nothing but its argument, which lets `decode` run it on a worker thread.
std::optional<QString> decodeQrImage(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points at the pixels, so `grey` must outlive the read. The row stride is
    // passed because QImage pads rows to 4 bytes: a width of 101 takes 104 bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}

QrScannerState::QrScannerState(QObject *parent)
    : QObject(parent)
{
}

void QrScannerState::setCamera(QCamera *camera)
{
    if (m_camera == camera)
        return;
    m_camera = camera;
    emit cameraChanged();
}

void QrScannerState::setVideoSink(QVideoSink *sink)
{
    if (m_sink == sink)
        return;
    // The old sink must be let go first, or its frames would still reach `onFrame` beside those of
    // the new one.
    disconnect(m_frames);
    m_sink = sink;
    if (m_sink)
        m_frames = connect(m_sink, &QVideoSink::videoFrameChanged, this, &QrScannerState::onFrame);
    emit videoSinkChanged();
}

bool QrScannerState::canFlip() const
{
    return m_camera && QMediaDevices::videoInputs().size() > 1;
}

void QrScannerState::setFlash(bool flash)
{
    if (m_flash == flash)
        return;
    m_flash = flash;
    emit flashChanged();
}

void QrScannerState::_toggleFlash()
{
    if (!m_camera)
        return;
    const bool wanted = !m_flash;
    // A torch lights the code all the time; a flash only fires with a
    // still picture, which a scan never takes, so the torch comes first.
    if (m_camera->isTorchModeSupported(QCamera::TorchOn)) {
        m_camera->setTorchMode(wanted ? QCamera::TorchOn : QCamera::TorchOff);
        // The flag is read back from the camera, so it shows the mode actually in force and not
        // the one requested.
        setFlash(m_camera->torchMode() == QCamera::TorchOn);
    } else if (m_camera->isFlashModeSupported(QCamera::FlashOn)) {
        m_camera->setFlashMode(wanted ? QCamera::FlashOn : QCamera::FlashOff);
        setFlash(m_camera->flashMode() == QCamera::FlashOn);
    } else {
        setFlash(false);
    }
}

void QrScannerState::_flipCamera()
{
    if (!m_camera)
        return;
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    if (devices.size() < 2)
        return;
    const qsizetype current = devices.indexOf(m_camera->cameraDevice());
    // Wraps round: with two devices, index 1 leads to 0. A current device absent from the list has
    // index -1, which also leads to 0.
    m_camera->setCameraDevice(devices.at((current + 1) % devices.size()));
    // The light may not carry over to another device, so the flag is read again.
    setFlash(m_camera->torchMode() == QCamera::TorchOn || m_camera->flashMode() == QCamera::FlashOn);
}

void QrScannerState::onFrame(const QVideoFrame &frame)
{
    // Frames arriving during a decode are dropped, not queued, so slow decoding cannot build up a
    // backlog of images.
    if (m_done || m_decoding || !frame.isValid())
        return;
    const QImage image = frame.toImage();
    if (image.isNull())
        return;
    m_decoding = true;
    runDetached(decode(QPointer<QrScannerState>(this), image));
}

// Static with a guarded pointer, because the page may close while the worker is still reading; the
// image is held by value for the same reason.
QCoro::Task<> QrScannerState::decode(QPointer<QrScannerState> self, QImage image)
{
    QFuture<std::optional<QString>> reading = QtConcurrent::run(decodeQrImage, std::move(image));
    const std::optional<QString> text = co_await std::move(reading);
    if (!self)
        co_return;
    // Cleared before the result is examined, so a frame without a code lets the next one in.
    self->m_decoding = false;
    if (!text || self->m_done)
        co_return;
    // Set before the signal, so frames delivered while its handlers run cannot start another scan.
    self->m_done = true;
    emit self->scanned(*text);
}
