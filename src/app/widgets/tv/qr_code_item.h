#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A QR code of `text`, drawn from libqrencode's module matrix (error
// correction level L, byte mode): dark modules in `color` on a transparent
// ground, which the view puts on a light panel. The code is as large as
// whole pixels per module allow and centred; the quiet zone is the panel's.
class QrCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(QrCode)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Modules per side; 0 when the text could not be encoded.
    Q_PROPERTY(int moduleCount READ moduleCount NOTIFY textChanged)

public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int moduleCount() const { return m_size; }

    // Row-major dark flags of `text`'s symbol, `size` modules per side;
    // empty when libqrencode refuses the text (too long, out of memory).
    static QList<bool> encode(const QString &text, int *size);

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void colorChanged();

private:
    QString m_text;
    QColor m_color = Qt::black;
    QList<bool> m_modules;
    int m_size = 0;
};
