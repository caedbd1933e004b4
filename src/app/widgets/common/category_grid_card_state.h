#pragma once

#include "widgets/common/tv_focusable_state.h"

#include <QColor>
#include <QStringList>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <utility>

// The behaviour of the tile of every category grid (CategoryGridCard.qml
// draws it): its colour pair, chosen from the category name so a category
// keeps its colours everywhere; the six cells of its preview mosaic; its
// keys; and the light sweep that runs only while it is active (focused or
// pressed by the pointer), so a grid of many cards animates one at most.
//
// Keys, on key-down only: OK runs `select`; the menu keys run `menu` when
// the card has a menu action (a handler for `menu` and `menuEnabled`);
// everything else, repeats included, passes on (the arrows move the focus).
// `longPress` is the pointer's long press only: OK never long-presses here.
class CategoryGridCardState : public TvFocusableState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool isFavorites READ isFavorites WRITE setIsFavorites NOTIFY paletteChanged)
    // Preview image addresses; none gives the plain layout.
    Q_PROPERTY(QStringList previews READ previews WRITE setPreviews NOTIFY previewsChanged)
    // Previews are logos (fitted with a margin), not posters (cropped).
    Q_PROPERTY(bool logos READ logos WRITE setLogos NOTIFY logosChanged)
    // False for a card that takes no menu action (the favourites folder).
    Q_PROPERTY(bool menuEnabled READ menuEnabled WRITE setMenuEnabled NOTIFY menuEnabledChanged)
    // The pointer is down on the card (the view's press handler sets it).
    Q_PROPERTY(bool pointerDown READ pointerDown WRITE setPointerDown NOTIFY activeChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

    Q_PROPERTY(QColor firstColor READ firstColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor secondColor READ secondColor NOTIFY paletteChanged)
    // The background gradient's ends, darker while inactive.
    Q_PROPERTY(QColor gradientStart READ gradientStart NOTIFY lookChanged)
    Q_PROPERTY(QColor gradientEnd READ gradientEnd NOTIFY lookChanged)
    // The six mosaic cells, row by row: a reduced image address, or empty.
    Q_PROPERTY(QStringList cells READ cells NOTIFY previewsChanged)
    // The sweep's position, 0 to 1; 0 while inactive.
    Q_PROPERTY(qreal reflet READ reflet NOTIFY refletChanged)
    Q_PROPERTY(bool sweepRunning READ sweepRunning NOTIFY refletChanged)

public:
    static constexpr int kSweepMs = 1400;
    static constexpr int kMosaicCells = 6;

    explicit CategoryGridCardState(QQuickItem *parent = nullptr);

    // The palette index of a name: a 30-bit rolling hash of its UTF-16
    // units, modulo 10.
    static int _rang(QStringView name);
    // The colour pair of a card.
    static std::pair<QColor, QColor> _couleurs(QStringView name, bool isFavorites);
    // `color` moved toward black by `t` (0 keeps it, 1 is black).
    static QColor mixWithBlack(const QColor &color, qreal t);
    // The mosaic cells for a list of previews.
    static QStringList cellsFor(const QStringList &previews);

    QString name() const { return m_name; }
    void setName(const QString &name);
    bool isFavorites() const { return m_isFavorites; }
    void setIsFavorites(bool isFavorites);
    QStringList previews() const { return m_previews; }
    void setPreviews(const QStringList &previews);
    bool logos() const { return m_logos; }
    void setLogos(bool logos);
    bool menuEnabled() const { return m_menuEnabled; }
    void setMenuEnabled(bool enabled);
    bool pointerDown() const { return m_pointerDown; }
    void setPointerDown(bool down);
    bool active() const { return focused() || m_pointerDown; }
    bool hasMenu() const;

    QColor firstColor() const { return m_colors.first; }
    QColor secondColor() const { return m_colors.second; }
    QColor gradientStart() const;
    QColor gradientEnd() const;
    QStringList cells() const { return m_cells; }
    qreal reflet() const { return m_reflet.currentValue().toReal(); }
    bool sweepRunning() const { return m_reflet.state() == QAbstractAnimation::Running; }

signals:
    void menu();
    void nameChanged();
    void paletteChanged();
    void previewsChanged();
    void logosChanged();
    void menuEnabledChanged();
    void activeChanged();
    void lookChanged();
    void refletChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _animer();

    QString m_name;
    bool m_isFavorites = false;
    QStringList m_previews;
    QStringList m_cells;
    bool m_logos = false;
    bool m_menuEnabled = true;
    bool m_pointerDown = false;
    bool m_wasActive = false;
    std::pair<QColor, QColor> m_colors;
    QVariantAnimation m_reflet;
};
