/*
 * Turns a category's name, favourites flag and preview list, plus focus and pointer presses, into
 * the colours, mosaic cells and sweep position that the view reads. Setters ignore an equal value
 * and refresh the derived member before they signal, so a handler never reads stale colours or
 * cells. Focus and pointer changes both end in `_animer`, which alone starts or stops the sweep.
 */
#include "widgets/common/category_grid_card_state.h"

#include "frame/focus_key_machine.h"
#include "utils/image_legere.h"

#include <QKeyEvent>
#include <QMetaMethod>

#include <array>

namespace {

// The entry count must match the modulus in `_rang`, and reordering entries recolours existing
// categories.
constexpr std::array<std::pair<QRgb, QRgb>, 10> kPalette = {{
    {0xFF00B0FF, 0xFF2962FF},
    {0xFFFF4081, 0xFFC51162},
    {0xFFFF9100, 0xFFFF3D00},
    {0xFF00E676, 0xFF00897B},
    {0xFFB026FF, 0xFF6200EA},
    {0xFFFFD600, 0xFFFF6D00},
    {0xFF18FFFF, 0xFF0091EA},
    {0xFFFF5252, 0xFFB71C1C},
    {0xFF76FF03, 0xFF33691E},
    {0xFFE040FB, 0xFF7B1FA2},
}};
constexpr std::pair<QRgb, QRgb> kFavorites = {0xFFFFE57F, 0xFFFF8F00};

} // namespace

// The empty name hashes to 0, so a new card holds the first palette pair and six empty cells until
// its setters run.
CategoryGridCardState::CategoryGridCardState(QQuickItem *parent)
    : TvFocusableState(parent)
    , m_cells(cellsFor({}))
    , m_colors(_couleurs(QString(), false))
{
    // OK always acts on key-down here; the long press is the pointer's.
    keys().setHasLongPress([] { return false; });
    m_reflet.setStartValue(0.0);
    m_reflet.setEndValue(1.0);
    m_reflet.setDuration(kSweepMs);
    m_reflet.setLoopCount(-1);
    connect(&m_reflet, &QVariantAnimation::valueChanged, this, &CategoryGridCardState::refletChanged);
    // `sweepRunning` shares the `refletChanged` signal, so a change of state must raise it even
    // when the position has not moved.
    connect(&m_reflet, &QAbstractAnimation::stateChanged, this, &CategoryGridCardState::refletChanged);
    connect(this, &TvFocusableState::focusedChanged, this, [this] {
        emit activeChanged();
        _animer();
    });
}

// For "AB": 65, then 65 * 31 + 66 = 2081, and 2081 % 10 gives index 1. The hash is case-sensitive:
// "ab" gives 3105, so index 5. The mask keeps `h` below 2^30, so the next multiplication cannot
// overflow 64 bits.
int CategoryGridCardState::_rang(QStringView name)
{
    quint64 h = 0;
    for (const QChar c : name)
        h = (h * 31 + c.unicode()) & 0x3FFFFFFF;
    return int(h % 10);
}

std::pair<QColor, QColor> CategoryGridCardState::_couleurs(QStringView name, bool isFavorites)
{
    const auto &[first, second] = isFavorites ? kFavorites : kPalette.at(size_t(_rang(name)));
    return {QColor::fromRgba(first), QColor::fromRgba(second)};
}

QColor CategoryGridCardState::mixWithBlack(const QColor &color, qreal t)
{
    const qreal keep = 1.0 - t;
    return QColor::fromRgbF(float(color.redF() * keep), float(color.greenF() * keep), float(color.blueF() * keep),
                            color.alphaF());
}

// Always returns six entries: two previews give two addresses and four empty strings, and previews
// past the sixth are dropped.
QStringList CategoryGridCardState::cellsFor(const QStringList &previews)
{
    QStringList cells;
    cells.reserve(kMosaicCells);
    for (qsizetype k = 0; k < kMosaicCells; ++k)
        cells.append(k < previews.size() ? imageLegere(previews.at(k), QStringLiteral("w185")) : QString());
    return cells;
}

void CategoryGridCardState::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
    m_colors = _couleurs(m_name, m_isFavorites);
    emit paletteChanged();
    // The gradient ends derive from `m_colors` but notify through `lookChanged`, so
    // `paletteChanged` alone would leave them stale.
    emit lookChanged();
}

void CategoryGridCardState::setIsFavorites(bool isFavorites)
{
    if (m_isFavorites == isFavorites)
        return;
    m_isFavorites = isFavorites;
    m_colors = _couleurs(m_name, m_isFavorites);
    emit paletteChanged();
    emit lookChanged();
}

void CategoryGridCardState::setPreviews(const QStringList &previews)
{
    if (m_previews == previews)
        return;
    m_previews = previews;
    m_cells = cellsFor(previews);
    emit previewsChanged();
}

void CategoryGridCardState::setLogos(bool logos)
{
    if (m_logos == logos)
        return;
    m_logos = logos;
    emit logosChanged();
}

void CategoryGridCardState::setMenuEnabled(bool enabled)
{
    if (m_menuEnabled == enabled)
        return;
    m_menuEnabled = enabled;
    emit menuEnabledChanged();
}

void CategoryGridCardState::setPointerDown(bool down)
{
    if (m_pointerDown == down)
        return;
    m_pointerDown = down;
    emit activeChanged();
    _animer();
}

bool CategoryGridCardState::hasMenu() const
{
    // Looked up on each call rather than stored, so a handler connected or removed later is taken
    // into account.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&CategoryGridCardState::menu);
    return m_menuEnabled && isSignalConnected(signal);
}

QColor CategoryGridCardState::gradientStart() const
{
    return mixWithBlack(m_colors.first, active() ? 0.0 : 0.3);
}

QColor CategoryGridCardState::gradientEnd() const
{
    // Even an active card darkens this end slightly: a channel of 255 becomes about 242, against
    // about 140 while inactive.
    return mixWithBlack(m_colors.second, active() ? 0.05 : 0.45);
}

void CategoryGridCardState::keyPressEvent(QKeyEvent *event)
{
    // Repeats go to the base class, so holding the key emits `menu` once.
    if (!event->isAutoRepeat() && FocusKeyMachine::isMenu(event->key()) && hasMenu()) {
        event->accept();
        emit menu();
        return;
    }
    TvFocusableState::keyPressEvent(event);
}

void CategoryGridCardState::_animer()
{
    const bool isActive = active();
    if (isActive != m_wasActive) {
        m_wasActive = isActive;
        emit lookChanged();
    }
    if (isActive) {
        // Pressing a card that already has focus lands here with the sweep running; leaving it
        // alone avoids a jump back to the start.
        if (m_reflet.state() != QAbstractAnimation::Running)
            m_reflet.start();
        return;
    }
    // Stopping keeps the last value: a sweep halted at 700 of 1400 ms would go on reporting 0.5
    // without the rewind below.
    m_reflet.stop();
    // Back to the left edge, so the next pass starts there.
    m_reflet.setCurrentTime(0);
    emit refletChanged();
}
