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
class LecteurChemin
{
public:
    explicit LecteurChemin(const QString &data) : m_s(data) {}

    bool fin()
    {
        blancs();
        return m_i >= m_s.size();
    }

    bool commande(QChar *c)
    {
        blancs();
        if (m_i >= m_s.size() || !m_s.at(m_i).isLetter())
            return false;
        *c = m_s.at(m_i++);
        return true;
    }

    bool nombreSuit()
    {
        blancs();
        if (m_i >= m_s.size())
            return false;
        const QChar c = m_s.at(m_i);
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }

    bool nombre(double *value)
    {
        blancs();
        const qsizetype n = m_s.size();
        qsizetype j = m_i;
        if (j < n && (m_s.at(j) == u'-' || m_s.at(j) == u'+'))
            ++j;
        int chiffres = 0;
        while (j < n && m_s.at(j).isDigit()) {
            ++j;
            ++chiffres;
        }
        if (j < n && m_s.at(j) == u'.') {
            ++j;
            while (j < n && m_s.at(j).isDigit()) {
                ++j;
                ++chiffres;
            }
        }
        if (chiffres == 0)
            return false;
        if (j < n && (m_s.at(j) == u'e' || m_s.at(j) == u'E')) {
            qsizetype k = j + 1;
            if (k < n && (m_s.at(k) == u'-' || m_s.at(k) == u'+'))
                ++k;
            const qsizetype debut = k;
            while (k < n && m_s.at(k).isDigit())
                ++k;
            if (k > debut)
                j = k;
        }
        bool ok = false;
        const double v = QStringView(m_s).mid(m_i, j - m_i).toDouble(&ok);
        if (!ok || !qIsFinite(v))
            return false;
        *value = v;
        m_i = j;
        return true;
    }

    bool point(QPointF *p)
    {
        double x = 0;
        double y = 0;
        if (!nombre(&x) || !nombre(&y))
            return false;
        *p = {x, y};
        return true;
    }

private:
    void blancs()
    {
        while (m_i < m_s.size() && (m_s.at(m_i).isSpace() || m_s.at(m_i) == u','))
            ++m_i;
    }

    const QString &m_s;
    qsizetype m_i = 0;
};

// The textures of each window's scene graph, by outline, colour and pixel
// size. Read and filled on the render thread while the interface thread
// waits for the frame's synchronisation; emptied when the scene graph goes.
QMutex g_verrou;
QHash<QQuickWindow *, QHash<QString, QSGTexture *>> g_textures;

void suivreFenetre(QQuickWindow *window)
{
    QMutexLocker lock(&g_verrou);
    if (g_textures.contains(window))
        return;
    g_textures.insert(window, {});
    QObject::connect(
        window, &QQuickWindow::sceneGraphInvalidated, window,
        [window] {
            QMutexLocker lock(&g_verrou);
            const auto textures = g_textures.find(window);
            if (textures == g_textures.end())
                return;
            qDeleteAll(*textures);
            textures->clear();
        },
        Qt::DirectConnection);
    // The scene graph went before the window, and its textures with it.
    QObject::connect(window, &QObject::destroyed, [window] {
        QMutexLocker lock(&g_verrou);
        g_textures.remove(window);
    });
}

} // namespace

IconeTrace::IconeTrace(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void IconeTrace::setPath(const QString &path)
{
    if (m_path == path)
        return;
    m_path = path;
    emit pathChanged();
    update();
}

void IconeTrace::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void IconeTrace::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void IconeTrace::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange && value.window)
        suivreFenetre(value.window);
    // The texture is painted at the screen's pixel size.
    if (change == ItemDevicePixelRatioHasChanged)
        update();
    QQuickItem::itemChange(change, value);
}

QSGTexture *IconeTrace::texture(const QSize &pixels)
{
    const QString cle = QString::number(m_color.rgba(), 16) + u'|' + QString::number(pixels.width()) + u'x'
                        + QString::number(pixels.height()) + u'|' + m_path;
    QMutexLocker lock(&g_verrou);
    const auto fenetre = g_textures.find(window());
    if (fenetre == g_textures.end())
        return nullptr;
    if (QSGTexture *deja = fenetre->value(cle))
        return deja;

    QPainterPath chemin = cheminSvg(m_path);
    if (chemin.isEmpty())
        return nullptr;
    chemin.setFillRule(Qt::WindingFill);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixels.width() / 24.0, pixels.height() / 24.0);
        painter.fillPath(chemin, m_color);
    }
    QSGTexture *texture = window()->createTextureFromImage(image);
    if (texture)
        fenetre->insert(cle, texture);
    return texture;
}

QSGNode *IconeTrace::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const QSize pixels = (size() * window()->effectiveDevicePixelRatio()).toSize();
    QSGTexture *t = m_path.isEmpty() || pixels.isEmpty() ? nullptr : texture(pixels);
    if (!t) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGSimpleTextureNode *>(old);
    if (!node) {
        node = new QSGSimpleTextureNode;
        node->setOwnsTexture(false);
        node->setFiltering(QSGTexture::Linear);
    }
    node->setTexture(t);
    node->setRect(boundingRect());
    return node;
}

QPainterPath IconeTrace::cheminSvg(const QString &data)
{
    LecteurChemin lecteur(data);
    QPainterPath chemin;
    QPointF courant;
    QPointF depart;
    // The last curve's second control point, for the smooth forms.
    QPointF controle;
    QChar precedente;
    QChar commande;
    if (lecteur.fin() || !lecteur.commande(&commande))
        return {};
    for (;;) {
        const bool relatif = commande.isLower();
        QChar c = commande.toUpper();
        if (c == u'Z') {
            chemin.closeSubpath();
            courant = depart;
            precedente = c;
        } else {
            do {
                const QPointF base = relatif ? courant : QPointF();
                QPointF p1;
                QPointF p2;
                QPointF p;
                double v = 0;
                if (c == u'M') {
                    if (!lecteur.point(&p))
                        return {};
                    courant = depart = base + p;
                    chemin.moveTo(courant);
                    // Pairs after a move are lines.
                    c = u'L';
                } else if (c == u'L') {
                    if (!lecteur.point(&p))
                        return {};
                    courant = base + p;
                    chemin.lineTo(courant);
                } else if (c == u'H') {
                    if (!lecteur.nombre(&v))
                        return {};
                    courant.setX(base.x() + v);
                    chemin.lineTo(courant);
                } else if (c == u'V') {
                    if (!lecteur.nombre(&v))
                        return {};
                    courant.setY(base.y() + v);
                    chemin.lineTo(courant);
                } else if (c == u'C' || c == u'S') {
                    if (c == u'C') {
                        if (!lecteur.point(&p1))
                            return {};
                        p1 += base;
                    } else {
                        p1 = (precedente == u'C' || precedente == u'S') ? 2 * courant - controle : courant;
                    }
                    if (!lecteur.point(&p2) || !lecteur.point(&p))
                        return {};
                    controle = base + p2;
                    courant = base + p;
                    chemin.cubicTo(p1, controle, courant);
                } else if (c == u'Q' || c == u'T') {
                    if (c == u'Q') {
                        if (!lecteur.point(&p1))
                            return {};
                        p1 += base;
                    } else {
                        p1 = (precedente == u'Q' || precedente == u'T') ? 2 * courant - controle : courant;
                    }
                    if (!lecteur.point(&p))
                        return {};
                    controle = p1;
                    courant = base + p;
                    chemin.quadTo(controle, courant);
                } else {
                    return {};
                }
                precedente = c;
            } while (lecteur.nombreSuit());
        }
        if (lecteur.fin())
            break;
        if (!lecteur.commande(&commande))
            return {};
    }
    return chemin;
}
