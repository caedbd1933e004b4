/*
 * Draws a one-colour icon from SVG path data. svgPath() turns the text into a painter path with
 * the help of a small reader, texture() paints that path into an image and keeps the resulting
 * texture in a table per window, and updatePaintNode() shows the texture on a simple node. Icons
 * with the same key share a texture, so the table owns it and the nodes only borrow it. An icon
 * must have entered a window, which registers that window in the table, before it can get a
 * texture.
 */
#include "widgets/icons/outline_icon.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSGTexture>

namespace {

// Reads SVG path data: command letters and numbers, separated by spaces,
// commas or nothing at all ("1.99.9" is 1.99 then .9; "2-2" is 2 then -2).
class PathDataReader
{
public:
    explicit PathDataReader(const QString &data) : m_s(data) {}

    bool atEnd()
    {
        // Trailing blanks or commas count as the end, so they do not make the data unreadable.
        skipSeparators();
        return m_i >= m_s.size();
    }

    bool command(QChar *c)
    {
        skipSeparators();
        if (m_i >= m_s.size() || !m_s.at(m_i).isLetter())
            return false;
        *c = m_s.at(m_i++);
        return true;
    }

    bool numberFollows()
    {
        // Looks at one character without consuming it; svgPath() uses the answer to repeat a
        // command whose letter is not written again.
        skipSeparators();
        if (m_i >= m_s.size())
            return false;
        const QChar c = m_s.at(m_i);
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }

    bool number(double *value)
    {
        skipSeparators();
        const qsizetype n = m_s.size();
        qsizetype j = m_i;
        if (j < n && (m_s.at(j) == u'-' || m_s.at(j) == u'+'))
            ++j;
        // Counts digits on both sides of the point: "5." and ".5" are numbers, while a lone "-" or
        // "." is not.
        int digits = 0;
        while (j < n && m_s.at(j).isDigit()) {
            ++j;
            ++digits;
        }
        if (j < n && m_s.at(j) == u'.') {
            ++j;
            while (j < n && m_s.at(j).isDigit()) {
                ++j;
                ++digits;
            }
        }
        if (digits == 0)
            return false;
        // An exponent is taken only when digits follow it; otherwise the letter stays unread and
        // the number ends before it.
        if (j < n && (m_s.at(j) == u'e' || m_s.at(j) == u'E')) {
            qsizetype k = j + 1;
            if (k < n && (m_s.at(k) == u'-' || m_s.at(k) == u'+'))
                ++k;
            const qsizetype exponentStart = k;
            while (k < n && m_s.at(k).isDigit())
                ++k;
            if (k > exponentStart)
                j = k;
        }
        bool ok = false;
        const double v = QStringView(m_s).mid(m_i, j - m_i).toDouble(&ok);
        if (!ok || !qIsFinite(v))
            return false;
        *value = v;
        // The position moves only on success, so a failed read leaves the number where it was,
        // with only separators skipped.
        m_i = j;
        return true;
    }

    bool point(QPointF *p)
    {
        double x = 0;
        double y = 0;
        if (!number(&x) || !number(&y))
            return false;
        *p = {x, y};
        return true;
    }

private:
    void skipSeparators()
    {
        while (m_i < m_s.size() && (m_s.at(m_i).isSpace() || m_s.at(m_i) == u','))
            ++m_i;
    }

    // A reference, not a copy: the string must outlive the reader.
    const QString &m_s;
    qsizetype m_i = 0;
};

// The textures of each window's scene graph, by outline, colour and pixel
// size. Read and filled on the render thread while the interface thread
// waits for the frame's synchronisation; emptied when the scene graph goes.
QMutex g_texturesLock;
QHash<QQuickWindow *, QHash<QString, QSGTexture *>> g_textures;

void trackWindow(QQuickWindow *window)
{
    QMutexLocker lock(&g_texturesLock);
    // Each icon entering the window comes through here; the early return keeps the two connections
    // below to one pair per window.
    if (g_textures.contains(window))
        return;
    g_textures.insert(window, {});
    QObject::connect(
        window, &QQuickWindow::sceneGraphInvalidated, window,
        [window] {
            // Connected directly, so this runs on the thread that emits the signal, while the
            // textures can still be deleted with their scene graph.
            QMutexLocker lock(&g_texturesLock);
            const auto textures = g_textures.find(window);
            if (textures == g_textures.end())
                return;
            qDeleteAll(*textures);
            // Only emptied, not removed: texture() needs the window's entry to fill it again if
            // the scene graph is rebuilt.
            textures->clear();
        },
        Qt::DirectConnection);
    // The scene graph went before the window, and its textures with it.
    QObject::connect(window, &QObject::destroyed, [window] {
        QMutexLocker lock(&g_texturesLock);
        g_textures.remove(window);
    });
}

} // namespace

OutlineIcon::OutlineIcon(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void OutlineIcon::setPath(const QString &path)
{
    if (m_path == path)
        return;
    m_path = path;
    emit pathChanged();
    update();
}

void OutlineIcon::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void OutlineIcon::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void OutlineIcon::itemChange(ItemChange change, const ItemChangeData &value)
{
    // The window is null when the icon leaves a scene, and there is nothing to register then.
    if (change == ItemSceneChange && value.window)
        trackWindow(value.window);
    // The texture is painted at the screen's pixel size.
    if (change == ItemDevicePixelRatioHasChanged)
        update();
    QQuickItem::itemChange(change, value);
}

QSGTexture *OutlineIcon::texture(const QSize &pixels)
{
    // Everything that changes the picture is in the key: a black icon of 48 x 48 pixels gives
    // "ff000000|48x48|" followed by its path.
    const QString key = QString::number(m_color.rgba(), 16) + u'|' + QString::number(pixels.width()) + u'x'
                        + QString::number(pixels.height()) + u'|' + m_path;
    QMutexLocker lock(&g_texturesLock);
    const auto windowTextures = g_textures.find(window());
    if (windowTextures == g_textures.end())
        return nullptr;
    if (QSGTexture *cached = windowTextures->value(key))
        return cached;

    QPainterPath outline = svgPath(m_path);
    // Also the case for data svgPath() refused: no texture is made and the icon draws nothing.
    if (outline.isEmpty())
        return nullptr;
    // With the winding rule, overlapping parts drawn in the same direction stay filled, where the
    // painter path's default odd-even rule would cut holes.
    outline.setFillRule(Qt::WindingFill);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is handed over as a texture.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps the 24 x 24 grid onto the pixels, a factor of 2 for 48 pixels. Each axis has its
        // own factor, so an item that is not square stretches the icon.
        painter.scale(pixels.width() / 24.0, pixels.height() / 24.0);
        painter.fillPath(outline, m_color);
    }
    QSGTexture *texture = window()->createTextureFromImage(image);
    if (texture)
        windowTextures->insert(key, texture);
    return texture;
}

QSGNode *OutlineIcon::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Device pixels, not item units: a 24 x 24 item at a ratio of 1.5 gets a 36 x 36 texture.
    const QSize pixels = (size() * window()->effectiveDevicePixelRatio()).toSize();
    QSGTexture *t = m_path.isEmpty() || pixels.isEmpty() ? nullptr : texture(pixels);
    if (!t) {
        // The old node must go here, since returning null does not delete it for us.
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGSimpleTextureNode *>(old);
    if (!node) {
        node = new QSGSimpleTextureNode;
        // The texture is shared through g_textures; a node that owned it would delete it under the
        // other icons.
        node->setOwnsTexture(false);
        node->setFiltering(QSGTexture::Linear);
    }
    node->setTexture(t);
    node->setRect(boundingRect());
    return node;
}

// Reads one command at a time and tracks the current point. For "M2 2h4v4z" it moves to (2, 2),
// draws lines to (6, 2) and (6, 6), then closes back to (2, 2).
QPainterPath OutlineIcon::svgPath(const QString &data)
{
    PathDataReader reader(data);
    QPainterPath outline;
    QPointF current;
    QPointF subpathStart;
    // The last curve's second control point, for the smooth forms.
    QPointF lastControl;
    QChar previous;
    QChar command;
    if (reader.atEnd() || !reader.command(&command))
        return {};
    for (;;) {
        const bool relative = command.isLower();
        QChar c = command.toUpper();
        if (c == u'Z') {
            outline.closeSubpath();
            // A relative command after a close is measured from the start of the closed subpath.
            current = subpathStart;
            previous = c;
        } else {
            // The body runs at least once, so a command without its numbers fails, then again
            // while numbers follow: "L1 1 2 2" draws two lines.
            do {
                // Fixed for the whole group: all points of a relative curve are measured from
                // where the curve starts, not from each other.
                const QPointF base = relative ? current : QPointF();
                QPointF p1;
                QPointF p2;
                QPointF p;
                double v = 0;
                if (c == u'M') {
                    if (!reader.point(&p))
                        return {};
                    // A relative move stays relative for the pairs after it: "m1 1 2 2" moves to
                    // (1, 1), then draws a line to (3, 3).
                    current = subpathStart = base + p;
                    outline.moveTo(current);
                    // Pairs after a move are lines.
                    c = u'L';
                } else if (c == u'L') {
                    if (!reader.point(&p))
                        return {};
                    current = base + p;
                    outline.lineTo(current);
                } else if (c == u'H') {
                    if (!reader.number(&v))
                        return {};
                    // Only x changes. For the absolute form the base is zero, so v is the
                    // coordinate itself.
                    current.setX(base.x() + v);
                    outline.lineTo(current);
                } else if (c == u'V') {
                    if (!reader.number(&v))
                        return {};
                    current.setY(base.y() + v);
                    outline.lineTo(current);
                } else if (c == u'C' || c == u'S') {
                    if (c == u'C') {
                        if (!reader.point(&p1))
                            return {};
                        p1 += base;
                    } else {
                        // The previous curve's second control point mirrored through the current
                        // point: with (10, 10) current and (8, 6) last, it is (12, 14). After
                        // anything but a cubic curve there is nothing to mirror, and the current
                        // point serves.
                        p1 = (previous == u'C' || previous == u'S') ? 2 * current - lastControl : current;
                    }
                    if (!reader.point(&p2) || !reader.point(&p))
                        return {};
                    lastControl = base + p2;
                    current = base + p;
                    outline.cubicTo(p1, lastControl, current);
                } else if (c == u'Q' || c == u'T') {
                    if (c == u'Q') {
                        if (!reader.point(&p1))
                            return {};
                        p1 += base;
                    } else {
                        // Same mirroring, but only after a quadratic curve: a cubic's control
                        // point does not count here.
                        p1 = (previous == u'Q' || previous == u'T') ? 2 * current - lastControl : current;
                    }
                    if (!reader.point(&p))
                        return {};
                    // Keeps the computed point too, so a run of T commands mirrors each control
                    // point from the one before.
                    lastControl = p1;
                    current = base + p;
                    outline.quadTo(lastControl, current);
                } else {
                    // A letter not handled above, such as the arc's A, makes the whole path empty.
                    return {};
                }
                previous = c;
            } while (reader.numberFollows());
        }
        if (reader.atEnd())
            break;
        // Anything but a letter here, such as a number right after a close, refuses the data.
        if (!reader.command(&command))
            return {};
    }
    return outline;
}
