#pragma once

#include <QColor>
#include <cmath>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The application's dark theme: colours and sizes every view takes from one
// place (QML: `AppTheme.background`, `AppTheme.accent`, ...). Sizes are in pixels
// at the interface's scale; font weights are QML `Font.Weight` values.
class AppTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Window and view background; accent and the other colour roles.
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
    Q_PROPERTY(QColor secondaryColor READ secondaryColor CONSTANT)
    Q_PROPERTY(QColor onSecondary READ onSecondary CONSTANT)
    Q_PROPERTY(QColor errorColor READ errorColor CONSTANT)
    Q_PROPERTY(QColor onError READ onError CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
    // Title bars: flat, white icons and title.
    Q_PROPERTY(QColor titleBarBackground READ titleBarBackground CONSTANT)
    Q_PROPERTY(QColor titleBarText READ titleBarText CONSTANT)
    Q_PROPERTY(int titleBarFontSize READ titleBarFontSize CONSTANT)
    Q_PROPERTY(int titleBarWeight READ titleBarWeight CONSTANT)
    Q_PROPERTY(qreal titleBarLetterSpacing READ titleBarLetterSpacing CONSTANT)
    // Cards: flat.
    Q_PROPERTY(QColor cardBackground READ cardBackground CONSTANT)
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT)
    // Text fields: filled, without an outline stroke.
    Q_PROPERTY(QColor fieldBackground READ fieldBackground CONSTANT)
    Q_PROPERTY(QColor fieldHint READ fieldHint CONSTANT)
    Q_PROPERTY(int fieldRadius READ fieldRadius CONSTANT)
    Q_PROPERTY(int fieldPaddingH READ fieldPaddingH CONSTANT)
    Q_PROPERTY(int fieldPaddingV READ fieldPaddingV CONSTANT)
    // Raised buttons.
    Q_PROPERTY(QColor buttonBackground READ buttonBackground CONSTANT)
    Q_PROPERTY(QColor buttonLabel READ buttonLabel CONSTANT)
    Q_PROPERTY(int buttonFontSize READ buttonFontSize CONSTANT)
    Q_PROPERTY(int buttonWeight READ buttonWeight CONSTANT)
    Q_PROPERTY(int buttonPaddingH READ buttonPaddingH CONSTANT)
    Q_PROPERTY(int buttonPaddingV READ buttonPaddingV CONSTANT)
    Q_PROPERTY(int buttonRadius READ buttonRadius CONSTANT)
    // The focus glow of a button (TvButton): how far past its edge it reaches.
    Q_PROPERTY(int buttonGlowReach READ buttonGlowReach CONSTANT)
    // Bottom tab bar: fixed, flat.
    Q_PROPERTY(QColor tabBarBackground READ tabBarBackground CONSTANT)
    Q_PROPERTY(QColor tabSelected READ tabSelected CONSTANT)
    Q_PROPERTY(QColor tabUnselected READ tabUnselected CONSTANT)
    Q_PROPERTY(QColor iconColor READ iconColor CONSTANT)
    // Text: large and medium titles, small titles and small body text, body.
    Q_PROPERTY(QColor titleLarge READ titleLarge CONSTANT)
    Q_PROPERTY(int titleLargeWeight READ titleLargeWeight CONSTANT)
    Q_PROPERTY(QColor titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(int titleMediumWeight READ titleMediumWeight CONSTANT)
    Q_PROPERTY(QColor titleSmall READ titleSmall CONSTANT)
    Q_PROPERTY(QColor bodySmall READ bodySmall CONSTANT)
    Q_PROPERTY(QColor bodyText READ bodyText CONSTANT)
    // Vertical scrollbars; horizontal lists show none.
    Q_PROPERTY(int scrollBarThickness READ scrollBarThickness CONSTANT)
    Q_PROPERTY(int scrollBarRadius READ scrollBarRadius CONSTANT)
    // A theme change animates over this time.
    Q_PROPERTY(int themeChangeDuration READ themeChangeDuration CONSTANT)
    // The gold glow around a focused remote-control stop: its blur and its
    // spread past the frame.
    Q_PROPERTY(int focusGlowBlur READ focusGlowBlur CONSTANT)
    Q_PROPERTY(int focusGlowSpread READ focusGlowSpread CONSTANT)
    // Colours the views share beyond the roles above: the focus frame and
    // favourites' gold, the grey of hints and of what is off, the dark fills
    // of dialogs and chips, a faint outline, the player's black and the
    // dark shade of veils and text backdrops.
    Q_PROPERTY(QColor gold READ gold CONSTANT)
    Q_PROPERTY(QColor muted READ muted CONSTANT)
    Q_PROPERTY(QColor dialogBackground READ dialogBackground CONSTANT)
    Q_PROPERTY(QColor darkCard READ darkCard CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor videoBackground READ videoBackground CONSTANT)
    Q_PROPERTY(QColor shade READ shade CONSTANT)
    Q_PROPERTY(QColor textBackdrop READ textBackdrop CONSTANT)
    // The player's controls and overlays: the dark blue discs of its buttons,
    // the brighter one of its main button with its light rim, and its glass
    // panels (top and bottom of their gradient).
    Q_PROPERTY(QColor playerDisc READ playerDisc CONSTANT)
    Q_PROPERTY(QColor playerDiscPrimary READ playerDiscPrimary CONSTANT)
    Q_PROPERTY(QColor playerRimPrimary READ playerRimPrimary CONSTANT)
    Q_PROPERTY(QColor playerPanelTop READ playerPanelTop CONSTANT)
    Q_PROPERTY(QColor playerPanelBottom READ playerPanelBottom CONSTANT)
    // States worth the eye: an active subscription, a warning (few days
    // left, trial).
    Q_PROPERTY(QColor statusGood READ statusGood CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    // The apps page: the maker's red (button glow, header gradient), the
    // dialog and its rows.
    Q_PROPERTY(QColor appsRed READ appsRed CONSTANT)
    Q_PROPERTY(QColor appsRedDeep READ appsRedDeep CONSTANT)
    Q_PROPERTY(QColor appsDialog READ appsDialog CONSTANT)
    Q_PROPERTY(QColor appsRow READ appsRow CONSTANT)
    // The channel guide: its spinner and the programme on air, the badges of
    // the programme on air and the next one, the day pill's gradient.
    Q_PROPERTY(QColor guideViolet READ guideViolet CONSTANT)
    Q_PROPERTY(QColor guideCardFrom READ guideCardFrom CONSTANT)
    Q_PROPERTY(QColor guideCardTo READ guideCardTo CONSTANT)
    Q_PROPERTY(QColor guideCardRim READ guideCardRim CONSTANT)
    Q_PROPERTY(QColor guideNow READ guideNow CONSTANT)
    Q_PROPERTY(QColor guideNext READ guideNext CONSTANT)
    Q_PROPERTY(QColor guideDayFrom READ guideDayFrom CONSTANT)
    Q_PROPERTY(QColor guideDayTo READ guideDayTo CONSTANT)
    // The player's barrier and the shadow of its box.
    Q_PROPERTY(QColor playerBarrier READ playerBarrier CONSTANT)
    Q_PROPERTY(QColor playerShadow READ playerShadow CONSTANT)
    // The colours of the kinds of the catalogue: live, films, series,
    // favourites (sidebar entries, tabs, rows).
    Q_PROPERTY(QColor kindLive READ kindLive CONSTANT)
    Q_PROPERTY(QColor kindMovies READ kindMovies CONSTANT)
    Q_PROPERTY(QColor kindSeries READ kindSeries CONSTANT)
    Q_PROPERTY(QColor kindFavorites READ kindFavorites CONSTANT)
    // The welcome section's cards into the live, films and series sections.
    Q_PROPERTY(QColor cardLive READ cardLive CONSTANT)
    Q_PROPERTY(QColor cardMovies READ cardMovies CONSTANT)
    Q_PROPERTY(QColor cardSeries READ cardSeries CONSTANT)
    // Detail sheets and poster grids: the backdrop's veils, the glows of
    // the posters, the cast heading's bar, the Play and favourite capsules,
    // the watched bar's track and the placeholder panel of a poster.
    Q_PROPERTY(QColor sheetVeilLeft READ sheetVeilLeft CONSTANT)
    Q_PROPERTY(QColor sheetVeilMiddle READ sheetVeilMiddle CONSTANT)
    Q_PROPERTY(QColor sheetVeilRight READ sheetVeilRight CONSTANT)
    Q_PROPERTY(QColor sheetVeilBottom READ sheetVeilBottom CONSTANT)
    Q_PROPERTY(QColor sheetGlowFilm READ sheetGlowFilm CONSTANT)
    Q_PROPERTY(QColor sheetGlowSeries READ sheetGlowSeries CONSTANT)
    Q_PROPERTY(QColor sheetCastBarFirst READ sheetCastBarFirst CONSTANT)
    Q_PROPERTY(QColor sheetCastBarSecond READ sheetCastBarSecond CONSTANT)
    Q_PROPERTY(QColor sheetPlayFrom READ sheetPlayFrom CONSTANT)
    Q_PROPERTY(QColor sheetPlayTo READ sheetPlayTo CONSTANT)
    Q_PROPERTY(QColor sheetFavFrom READ sheetFavFrom CONSTANT)
    Q_PROPERTY(QColor sheetFavTo READ sheetFavTo CONSTANT)
    Q_PROPERTY(QColor posterTrack READ posterTrack CONSTANT)
    // The track under a landing rail tile's progress bar.
    Q_PROPERTY(QColor railTrack READ railTrack CONSTANT)
    Q_PROPERTY(QColor posterPlaceholder READ posterPlaceholder CONSTANT)
    Q_PROPERTY(QColor posterPanel READ posterPanel CONSTANT)
    // Touch detail sheets and the actor screen: the grey of secondary
    // texts, the synopsis (blue) and director (green) heading bars.
    Q_PROPERTY(QColor sheetGreyText READ sheetGreyText CONSTANT)
    Q_PROPERTY(QColor sheetSynopsisFrom READ sheetSynopsisFrom CONSTANT)
    Q_PROPERTY(QColor sheetSynopsisTo READ sheetSynopsisTo CONSTANT)
    Q_PROPERTY(QColor sheetDirectorFrom READ sheetDirectorFrom CONSTANT)
    Q_PROPERTY(QColor sheetDirectorTo READ sheetDirectorTo CONSTANT)

public:
    // Window and view background; accent and the other colour roles.
    static QColor background() { return QColor(0x0A, 0x16, 0x28); }
    static QColor accent() { return QColor(0xFF, 0x57, 0x22); }
    static QColor onAccent() { return QColor(Qt::black); }
    static QColor secondaryColor() { return QColor(0x29, 0x62, 0xFF); }
    static QColor onSecondary() { return QColor(Qt::black); }
    static QColor errorColor() { return QColor(0xEF, 0x44, 0x44); }
    static QColor onError() { return QColor(Qt::black); }
    static QColor surface() { return QColor(0x1A, 0x29, 0x42); }
    static QColor onSurface() { return QColor(Qt::white); }
    // Title bars: flat, white icons and title.
    static QColor titleBarBackground() { return QColor(0x0A, 0x16, 0x28); }
    static QColor titleBarText() { return QColor(Qt::white); }
    static int titleBarFontSize() { return 20; }
    static int titleBarWeight() { return 700; }
    static qreal titleBarLetterSpacing() { return 0.5; }
    // Cards: flat.
    static QColor cardBackground() { return QColor(0x1A, 0x29, 0x42); }
    static int cardRadius() { return 12; }
    // Text fields: filled, without an outline stroke.
    static QColor fieldBackground() { return QColor(0x1A, 0x29, 0x42); }
    static QColor fieldHint() { return QColor(0x6B, 0x72, 0x80); }
    static int fieldRadius() { return 12; }
    static int fieldPaddingH() { return 16; }
    static int fieldPaddingV() { return 14; }
    // Raised buttons.
    static QColor buttonBackground() { return QColor(0xFF, 0x57, 0x22); }
    static QColor buttonLabel() { return QColor(Qt::white); }
    static int buttonFontSize() { return 15; }
    static int buttonWeight() { return 600; }
    static int buttonPaddingH() { return 24; }
    static int buttonPaddingV() { return 14; }
    static int buttonRadius() { return 12; }
    static int buttonGlowReach() { return 22; }
    // Bottom tab bar: fixed, flat.
    static QColor tabBarBackground() { return QColor(0x15, 0x22, 0x38); }
    static QColor tabSelected() { return QColor(0xFF, 0x57, 0x22); }
    static QColor tabUnselected() { return QColor(0x6B, 0x72, 0x80); }
    static QColor iconColor() { return QColor(Qt::white); }
    // Text: large and medium titles, small titles and small body text, body.
    static QColor titleLarge() { return QColor(Qt::white); }
    static int titleLargeWeight() { return 700; }
    static QColor titleMedium() { return QColor(Qt::white); }
    static int titleMediumWeight() { return 600; }
    static QColor titleSmall() { return QColor(0x9C, 0xA3, 0xB0); }
    static QColor bodySmall() { return QColor(0x9C, 0xA3, 0xB0); }
    static QColor bodyText() { return QColor(Qt::white); }
    // Vertical scrollbars; horizontal lists show none.
    static int scrollBarThickness() { return 8; }
    static int scrollBarRadius() { return 4; }
    static int focusGlowBlur() { return 18; }
    static int focusGlowSpread() { return 1; }
    // A theme change animates over this time.
    static int themeChangeDuration() { return 200; }
    // Colours the views share beyond the roles above.
    static QColor gold() { return QColor(0xD4, 0xAF, 0x37); }
    static QColor muted() { return QColor(0x6B, 0x72, 0x80); }
    static QColor dialogBackground() { return QColor(0x10, 0x13, 0x30); }
    static QColor darkCard() { return QColor(0x13, 0x19, 0x2C); }
    static QColor outline() { return QColor(0x9C, 0xA3, 0xAF); }
    static QColor videoBackground() { return QColor(Qt::black); }
    static QColor shade() { return QColor(Qt::black); }
    static QColor textBackdrop() { return QColor(0, 0, 0, 0xAA); }
    // The player's controls and overlays.
    static QColor playerDisc() { return QColor(0x12, 0x1E, 0x3A); }
    static QColor playerDiscPrimary() { return QColor(0x1D, 0x4E, 0xD8); }
    static QColor playerRimPrimary() { return QColor(0x93, 0xC5, 0xFD); }
    static QColor playerPanelTop() { return QColor(0x12, 0x20, 0x40); }
    static QColor playerPanelBottom() { return QColor(0x0A, 0x14, 0x2B); }
    static QColor statusGood() { return QColor(0x22, 0xC5, 0x5E); }
    static QColor warning() { return QColor(0xF5, 0x9E, 0x0B); }
    static QColor appsRed() { return QColor(0xE1, 0x06, 0x00); }
    static QColor appsRedDeep() { return QColor(0x7A, 0x0A, 0x12); }
    static QColor appsDialog() { return QColor(0x16, 0x16, 0x1A); }
    static QColor appsRow() { return QColor(0x20, 0x20, 0x26); }
    static QColor guideViolet() { return QColor::fromRgba(0xFFA855F7); }
    static QColor guideCardFrom() { return QColor::fromRgba(0xFF6D28D9); }
    static QColor guideCardTo() { return QColor::fromRgba(0xFF9333EA); }
    static QColor guideCardRim() { return QColor::fromRgba(0xFFC4B5FD); }
    static QColor guideNow() { return QColor::fromRgba(0xFFFF3B30); }
    static QColor guideNext() { return QColor::fromRgba(0xFF06B6D4); }
    static QColor guideDayFrom() { return QColor::fromRgba(0xFFFF4D8D); }
    static QColor guideDayTo() { return QColor::fromRgba(0xFFFF9F1C); }
    static QColor playerBarrier() { return QColor(0, 0, 0, 217); }
    static QColor playerShadow() { return QColor(0, 0, 0, 153); }
    static QColor kindLive() { return QColor(0x3B, 0x82, 0xF6); }
    static QColor kindMovies() { return QColor(0xF9, 0x73, 0x16); }
    static QColor kindSeries() { return QColor(0x8B, 0x5C, 0xF6); }
    static QColor kindFavorites() { return QColor(0xF5, 0x9E, 0x0B); }
    static QColor cardLive() { return QColor::fromRgba(0xFF00B0FF); }
    static QColor cardMovies() { return QColor::fromRgba(0xFFFF8000); }
    static QColor cardSeries() { return QColor::fromRgba(0xFFB026FF); }
    static QColor sheetVeilLeft() { return QColor::fromRgba(0xF2080A1A); }
    static QColor sheetVeilMiddle() { return QColor::fromRgba(0xC0140A2E); }
    static QColor sheetVeilRight() { return QColor::fromRgba(0x80000000); }
    static QColor sheetVeilBottom() { return QColor::fromRgba(0xE6080A1A); }
    static QColor sheetGlowFilm() { return QColor::fromRgba(0xFF8B5CF6); }
    static QColor sheetGlowSeries() { return QColor::fromRgba(0x8CFF4081); }
    static QColor sheetCastBarFirst() { return QColor::fromRgba(0xFFFF4081); }
    static QColor sheetCastBarSecond() { return QColor::fromRgba(0xFFB026FF); }
    static QColor sheetPlayFrom() { return QColor::fromRgba(0xFF00B0FF); }
    static QColor sheetPlayTo() { return QColor::fromRgba(0xFF6200EA); }
    static QColor sheetFavFrom() { return QColor::fromRgba(0xFFFFD600); }
    static QColor sheetFavTo() { return QColor::fromRgba(0xFFFF6D00); }
    static QColor posterTrack() { return QColor::fromRgba(0x99000000); }
    static QColor railTrack() { return QColor::fromRgba(0x8C000000); }
    static QColor posterPlaceholder() { return QColor::fromRgba(0xFF0D1322); }
    static QColor posterPanel() { return QColor::fromRgba(0xFF0F1B33); }
    static QColor sheetGreyText() { return QColor::fromRgba(0xFF9CA3B0); }
    static QColor sheetSynopsisFrom() { return QColor::fromRgba(0xFF3B82F6); }
    static QColor sheetSynopsisTo() { return QColor::fromRgba(0xFF06B6D4); }
    static QColor sheetDirectorFrom() { return QColor::fromRgba(0xFF22C55E); }
    static QColor sheetDirectorTo() { return QColor::fromRgba(0xFF10B981); }
    // A colour of the theme at another opacity (veils, washes).
    Q_INVOKABLE static QColor withOpacity(const QColor &colour, qreal opacity)
    {
        QColor result = colour;
        result.setAlphaF(float(opacity));
        return result;
    }
    // The room on each side of a page `pageWidth` wide that a button as wide
    // as the rest of it needs to grow to `focusScale` with its glow whole.
    Q_INVOKABLE static qreal buttonSideRoom(qreal pageWidth, qreal focusScale)
    {
        return std::ceil(pageWidth * (focusScale - 1) / (2 * focusScale) + buttonGlowReach());
    }
    static AppTheme *instance();
    static AppTheme *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

private:
    AppTheme() = default;
};

// The theme the root applies.
const AppTheme &buildAppTheme();
