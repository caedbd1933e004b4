#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QSGTexture;

// An outline icon filled in one colour: `path` is its outline in SVG path
// syntax on a 24 x 24 grid, scaled to the item. Icons of the same outline,
// colour and pixel size share one texture per window, painted once: a
// screen of poster tiles, each with its placeholder icon, costs the
// renderer one small upload instead of a painted canvas per tile.
class OutlineIcon : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit OutlineIcon(QQuickItem *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // The outline of SVG path data (moves, lines, horizontal and vertical
    // lines, cubic and quadratic curves and their smooth forms, close; each
    // absolute or relative). Empty for data it cannot read whole: a
    // half-read outline would draw a wrong icon.
    static QPainterPath svgPath(const QString &data);

signals:
    void pathChanged();
    void colorChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QSGTexture *texture(const QSize &pixels);

    QString m_path;
    QColor m_color = Qt::black;
};
