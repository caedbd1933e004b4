#pragma once

#include <QCamera>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <optional>

// The text of the QR code in `image`, read with zxing-cpp; none when the
// picture holds no readable QR code. Safe on any thread.
std::optional<QString> decodeQrImage(const QImage &image);

// The state of the camera page that reads a TV's QR code: it reads the
// frames of `videoSink` (the camera's video output) one at a time off the
// interface thread, dropping those that arrive meanwhile, and reports the
// first text it reads (`scanned`, once). The flash and the camera switch act
// on `camera` where the device supports them.
class QrScannerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QCamera *camera READ camera WRITE setCamera NOTIFY cameraChanged)
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    // The flash (or torch) is on, as the camera reports it.
    Q_PROPERTY(bool flash READ flash NOTIFY flashChanged)
    // Another camera is there to switch to.
    Q_PROPERTY(bool canFlip READ canFlip NOTIFY cameraChanged)

public:
    explicit QrScannerState(QObject *parent = nullptr);

    QCamera *camera() const { return m_camera; }
    void setCamera(QCamera *camera);
    QVideoSink *videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink *sink);
    bool flash() const { return m_flash; }
    bool canFlip() const;

    Q_INVOKABLE void _toggleFlash();
    Q_INVOKABLE void _flipCamera();

signals:
    void cameraChanged();
    void videoSinkChanged();
    void flashChanged();
    // The text read, reported once.
    void scanned(const QString &text);

private:
    static QCoro::Task<> decode(QPointer<QrScannerState> self, QImage image);
    void onFrame(const QVideoFrame &frame);
    void setFlash(bool flash);

    QPointer<QCamera> m_camera;
    QPointer<QVideoSink> m_sink;
    QMetaObject::Connection m_frames;
    bool m_flash = false;
    bool m_decoding = false;
    bool m_done = false;
};
