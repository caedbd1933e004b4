/*
 * Draws a rounded rectangle filled with a diagonal gradient between two colours. With a hardware
 * renderer, updatePaintNode() builds a triangle mesh: a fan from the centre for the face, and
 * around it a thin band that fades to transparent and smooths the outline. With the software
 * renderer it hands over to paintedNode(), which paints the same face into an image and shows that
 * as a texture. Changes of colour, radius or size only request an update, and the next pass
 * recomputes the whole shape.
 */
#include "widgets/rounded_gradient.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Points around a rounded rectangle, clockwise from the top-left arc's
// start, `segments` steps an arc.
std::vector<QPointF> contour(const QRectF &r, qreal radius, int segments)
{
    std::vector<QPointF> points;
    // Both ends of each arc are included, hence one point more than steps: 2 steps give 12 points
    // in all.
    points.reserve(4 * (segments + 1));
    const QPointF centres[4] = {{r.left() + radius, r.top() + radius},
                                {r.right() - radius, r.top() + radius},
                                {r.right() - radius, r.bottom() - radius},
                                {r.left() + radius, r.bottom() - radius}};
    for (int corner = 0; corner < 4; ++corner) {
        // With y pointing down, growing angles turn clockwise: the first arc goes from the left
        // side (pi) to the top (3 pi / 2). At radius 0 all points of an arc fall on its centre,
        // the corner itself.
        const qreal from = M_PI + corner * M_PI / 2;
        for (int i = 0; i <= segments; ++i) {
            const qreal angle = from + i * (M_PI / 2) / segments;
            points.push_back(centres[corner] + radius * QPointF(std::cos(angle), std::sin(angle)));
        }
    }
    return points;
}

} // namespace

RoundedGradient::RoundedGradient(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void RoundedGradient::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void RoundedGradient::setStartColor(const QColor &color)
{
    if (m_start == color)
        return;
    m_start = color;
    emit startColorChanged();
    update();
}

void RoundedGradient::setEndColor(const QColor &color)
{
    if (m_end == color)
        return;
    m_end = color;
    emit endColorChanged();
    update();
}

void RoundedGradient::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode *RoundedGradient::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const qreal w = width();
    const qreal h = height();
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (!(w > 0) || !(h > 0)) {
        delete old;
        return nullptr;
    }
    const qreal dpr = window()->effectiveDevicePixelRatio();
    // The two branches return different node types and each casts old to its own, so a given
    // item's node must keep coming from the same branch.
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        return paintedNode(old, dpr);
    // The soft edge: half a pixel each side of the outline.
    const qreal half = 0.5 / dpr;
    // At most half the shorter side, so that arcs do not overlap: a radius of 30 on a 100 x 40
    // item becomes 20.
    const qreal radius = std::clamp(m_radius, 0.0, std::min(w, h) / 2);
    // About one step for every 3 device pixels of arc, within 2 to 32: radius 12 at ratio 1 has an
    // arc of 18.8 pixels and gets 7 steps.
    const int segments = radius > 0 ? std::clamp(int(std::ceil(radius * dpr * M_PI / 2 / 3)), 2, 32) : 1;

    const QRectF bounds(0, 0, w, h);
    const qreal innerRadius = std::max<qreal>(radius - half, 0);
    // Both outlines use the same number of steps, so point i of one faces point i of the other and
    // the band can join them by index.
    const std::vector<QPointF> inner = contour(bounds.adjusted(half, half, -half, -half), innerRadius, segments);
    const std::vector<QPointF> outer = contour(bounds.adjusted(-half, -half, half, half), radius + half, segments);
    const int n = int(inner.size());

    auto *node = static_cast<QSGGeometryNode *>(old);
    QSGGeometry *geometry = nullptr;
    if (!node) {
        node = new QSGGeometryNode;
        // One centre and two rings of n points; n triangles for the face and 2n for the band. With
        // 7 steps n is 32, giving 65 vertices and 288 indices. At 32 steps there are 265 vertices,
        // well within 16-bit indices.
        geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 1 + 2 * n, 3 * n + 6 * n,
                                   QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        // With both ownership flags set, deleting the node also frees its geometry and material.
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    } else {
        geometry = node->geometry();
        // The point count can change with size, radius or pixel ratio. The old contents are not
        // kept, so every vertex and index is written again below.
        geometry->allocate(1 + 2 * n, 3 * n + 6 * n);
    }

    // Where a point lies along the diagonal, 0 at the top-left corner and 1
    // at the bottom-right one: the gradient's stripes run across it.
    const qreal norme = w * w + h * h;
    const auto colourAt = [&](const QPointF &p, bool edge) {
        // Projection on the diagonal: on a 100 x 50 item the corner (100, 0) gives 10000 / 12500 =
        // 0.8. The clamp is for the outer ring, whose points can lie just outside the item.
        const qreal t = std::clamp((p.x() * w + p.y() * h) / norme, 0.0, 1.0);
        // Outer points are fully transparent, and the blend from the inner ring to them makes the
        // soft edge.
        const qreal a = edge ? 0 : m_start.alphaF() + (m_end.alphaF() - m_start.alphaF()) * t;
        // Premultiplied, as the material takes them.
        const auto channel = [&](qreal from, qreal to) { return uchar(std::lround((from + (to - from) * t) * a * 255)); };
        return std::array<uchar, 4>{channel(m_start.redF(), m_end.redF()), channel(m_start.greenF(), m_end.greenF()),
                                    channel(m_start.blueF(), m_end.blueF()), uchar(std::lround(a * 255))};
    };
    QSGGeometry::ColoredPoint2D *vertices = geometry->vertexDataAsColoredPoint2D();
    const auto place = [&](int index, const QPointF &p, bool edge) {
        const auto c = colourAt(p, edge);
        vertices[index].set(float(p.x()), float(p.y()), c[0], c[1], c[2], c[3]);
    };
    // Vertex 0 is the centre, 1 to n the inner ring, n + 1 to 2n the outer one; the index
    // arithmetic below relies on this order.
    place(0, bounds.center(), false);
    for (int i = 0; i < n; ++i) {
        place(1 + i, inner[i], false);
        place(1 + n + i, outer[i], true);
    }
    quint16 *indices = geometry->indexDataAsUShort();
    for (int i = 0; i < n; ++i) {
        const quint16 a = quint16(1 + i);
        // The modulo closes the ring: with n = 32 the last point, 32, is joined to point 1.
        const quint16 b = quint16(1 + (i + 1) % n);
        // The face: a fan from the centre.
        *indices++ = 0;
        *indices++ = a;
        *indices++ = b;
        // The soft edge: a band from the inner outline to the outer one.
        *indices++ = a;
        *indices++ = quint16(a + n);
        *indices++ = b;
        *indices++ = b;
        *indices++ = quint16(a + n);
        *indices++ = quint16(b + n);
    }
    // The vertices were written in place, which the renderer does not notice by itself.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}

QSGNode *RoundedGradient::paintedNode(QSGNode *old, qreal dpr)
{
    // The software renderer draws no meshes of its own: there the face is
    // a picture, painted again on each change.
    const QSize pixels = (size() * dpr).toSize();
    // Possible even for a positive size: 0.4 of a pixel rounds to 0.
    if (pixels.isEmpty()) {
        delete old;
        return nullptr;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Lets the painter work in item units while the image holds device pixels.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // From corner to corner: the colour of a point is its projection on
        // the diagonal, as in the mesh.
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, m_start);
        gradient.setColorAt(1, m_end);
        QPainterPath path;
        const qreal radius = std::clamp(m_radius, 0.0, std::min(width(), height()) / 2);
        path.addRoundedRect(QRectF(0, 0, width(), height()), radius, radius);
        painter.fillPath(path, gradient);
    }
    auto *node = static_cast<QSGImageNode *>(old);
    if (!node) {
        node = window()->createImageNode();
        // Each picture is made for this node alone, so the node can own its texture.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    node->setTexture(window()->createTextureFromImage(image));
    node->setRect(boundingRect());
    return node;
}
