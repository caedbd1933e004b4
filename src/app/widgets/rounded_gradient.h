#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A rounded rectangle filled with a linear gradient from its top-left
// corner (`startColor`) to its bottom-right one (`endColor`), drawn as one
// mesh of coloured vertices with a one-pixel soft edge. A gradient along
// the diagonal is linear in x and y, so the vertices carry it exactly: no
// rotated fill to clip, no layer, no shader; a screen of category cards
// costs the renderer their faces and nothing more.
class RoundedGradient : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY startColorChanged)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY endColorChanged)

public:
    explicit RoundedGradient(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QColor startColor() const { return m_start; }
    void setStartColor(const QColor &color);
    QColor endColor() const { return m_end; }
    void setEndColor(const QColor &color);

signals:
    void radiusChanged();
    void startColorChanged();
    void endColorChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QSGNode *paintedNode(QSGNode *old, qreal dpr);

    qreal m_radius = 0;
    QColor m_start = Qt::black;
    QColor m_end = Qt::black;
};
