#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The application's dark theme: colours and sizes every view takes from one
// place (QML: `AppTheme.fond`, `AppTheme.accent`, ...). Sizes are in pixels
// at the interface's scale; font weights are QML `Font.Weight` values.
class AppTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Window and view background; accent and the other colour roles.
    Q_PROPERTY(QColor fond READ fond CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor surAccent READ surAccent CONSTANT)
    Q_PROPERTY(QColor secondaire READ secondaire CONSTANT)
    Q_PROPERTY(QColor surSecondaire READ surSecondaire CONSTANT)
    Q_PROPERTY(QColor erreur READ erreur CONSTANT)
    Q_PROPERTY(QColor surErreur READ surErreur CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor surSurface READ surSurface CONSTANT)
    // Title bars: flat, white icons and title.
    Q_PROPERTY(QColor barreTitreFond READ barreTitreFond CONSTANT)
    Q_PROPERTY(QColor barreTitreTexte READ barreTitreTexte CONSTANT)
    Q_PROPERTY(int barreTitreTaille READ barreTitreTaille CONSTANT)
    Q_PROPERTY(int barreTitreGraisse READ barreTitreGraisse CONSTANT)
    Q_PROPERTY(qreal barreTitreEspacement READ barreTitreEspacement CONSTANT)
    // Cards: flat.
    Q_PROPERTY(QColor carteFond READ carteFond CONSTANT)
    Q_PROPERTY(int carteRayon READ carteRayon CONSTANT)
    // Text fields: filled, without an outline stroke.
    Q_PROPERTY(QColor champFond READ champFond CONSTANT)
    Q_PROPERTY(QColor champIndice READ champIndice CONSTANT)
    Q_PROPERTY(int champRayon READ champRayon CONSTANT)
    Q_PROPERTY(int champMargeH READ champMargeH CONSTANT)
    Q_PROPERTY(int champMargeV READ champMargeV CONSTANT)
    // Raised buttons.
    Q_PROPERTY(QColor boutonFond READ boutonFond CONSTANT)
    Q_PROPERTY(QColor boutonTexte READ boutonTexte CONSTANT)
    Q_PROPERTY(int boutonTaille READ boutonTaille CONSTANT)
    Q_PROPERTY(int boutonGraisse READ boutonGraisse CONSTANT)
    Q_PROPERTY(int boutonMargeH READ boutonMargeH CONSTANT)
    Q_PROPERTY(int boutonMargeV READ boutonMargeV CONSTANT)
    Q_PROPERTY(int boutonRayon READ boutonRayon CONSTANT)
    // Bottom tab bar: fixed, flat.
    Q_PROPERTY(QColor ongletsFond READ ongletsFond CONSTANT)
    Q_PROPERTY(QColor ongletChoisi READ ongletChoisi CONSTANT)
    Q_PROPERTY(QColor ongletAutre READ ongletAutre CONSTANT)
    Q_PROPERTY(QColor icone READ icone CONSTANT)
    // Text: large and medium titles, small titles and small body text, body.
    Q_PROPERTY(QColor titreGrand READ titreGrand CONSTANT)
    Q_PROPERTY(int titreGrandGraisse READ titreGrandGraisse CONSTANT)
    Q_PROPERTY(QColor titreMoyen READ titreMoyen CONSTANT)
    Q_PROPERTY(int titreMoyenGraisse READ titreMoyenGraisse CONSTANT)
    Q_PROPERTY(QColor titrePetit READ titrePetit CONSTANT)
    Q_PROPERTY(QColor textePetit READ textePetit CONSTANT)
    Q_PROPERTY(QColor texte READ texte CONSTANT)
    // Vertical scrollbars; horizontal lists show none.
    Q_PROPERTY(int barreDefilementEpaisseur READ barreDefilementEpaisseur CONSTANT)
    Q_PROPERTY(int barreDefilementRayon READ barreDefilementRayon CONSTANT)
    // A theme change animates over this time.
    Q_PROPERTY(int dureeChangement READ dureeChangement CONSTANT)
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
    Q_PROPERTY(QColor carteLive READ carteLive CONSTANT)
    Q_PROPERTY(QColor carteMovies READ carteMovies CONSTANT)
    Q_PROPERTY(QColor carteSeries READ carteSeries CONSTANT)
    // Detail sheets and poster grids: the backdrop's veils, the glows of
    // the posters, the cast heading's bar, the Play and favourite capsules,
    // the watched bar's track and the placeholder panel of a poster.
    Q_PROPERTY(QColor ficheVoileGauche READ ficheVoileGauche CONSTANT)
    Q_PROPERTY(QColor ficheVoileMilieu READ ficheVoileMilieu CONSTANT)
    Q_PROPERTY(QColor ficheVoileDroite READ ficheVoileDroite CONSTANT)
    Q_PROPERTY(QColor ficheVoileBas READ ficheVoileBas CONSTANT)
    Q_PROPERTY(QColor ficheGlowFilm READ ficheGlowFilm CONSTANT)
    Q_PROPERTY(QColor ficheGlowSerie READ ficheGlowSerie CONSTANT)
    Q_PROPERTY(QColor ficheCastBarFirst READ ficheCastBarFirst CONSTANT)
    Q_PROPERTY(QColor ficheCastBarSecond READ ficheCastBarSecond CONSTANT)
    Q_PROPERTY(QColor fichePlayFrom READ fichePlayFrom CONSTANT)
    Q_PROPERTY(QColor fichePlayTo READ fichePlayTo CONSTANT)
    Q_PROPERTY(QColor ficheFavFrom READ ficheFavFrom CONSTANT)
    Q_PROPERTY(QColor ficheFavTo READ ficheFavTo CONSTANT)
    Q_PROPERTY(QColor posterTrack READ posterTrack CONSTANT)
    // The track under a landing rail tile's progress bar.
    Q_PROPERTY(QColor railTrack READ railTrack CONSTANT)
    Q_PROPERTY(QColor posterPlaceholder READ posterPlaceholder CONSTANT)
    Q_PROPERTY(QColor posterPanel READ posterPanel CONSTANT)
    // Touch detail sheets and the actor screen: the grey of secondary
    // texts, the synopsis (blue) and director (green) heading bars.
    Q_PROPERTY(QColor ficheTexteGris READ ficheTexteGris CONSTANT)
    Q_PROPERTY(QColor ficheSynopsisFrom READ ficheSynopsisFrom CONSTANT)
    Q_PROPERTY(QColor ficheSynopsisTo READ ficheSynopsisTo CONSTANT)
    Q_PROPERTY(QColor ficheDirectorFrom READ ficheDirectorFrom CONSTANT)
    Q_PROPERTY(QColor ficheDirectorTo READ ficheDirectorTo CONSTANT)

public:
    // Window and view background; accent and the other colour roles.
    static QColor fond() { return QColor(0x0A, 0x16, 0x28); }
    static QColor accent() { return QColor(0xFF, 0x57, 0x22); }
    static QColor surAccent() { return QColor(Qt::black); }
    static QColor secondaire() { return QColor(0x29, 0x62, 0xFF); }
    static QColor surSecondaire() { return QColor(Qt::black); }
    static QColor erreur() { return QColor(0xEF, 0x44, 0x44); }
    static QColor surErreur() { return QColor(Qt::black); }
    static QColor surface() { return QColor(0x1A, 0x29, 0x42); }
    static QColor surSurface() { return QColor(Qt::white); }
    // Title bars: flat, white icons and title.
    static QColor barreTitreFond() { return QColor(0x0A, 0x16, 0x28); }
    static QColor barreTitreTexte() { return QColor(Qt::white); }
    static int barreTitreTaille() { return 20; }
    static int barreTitreGraisse() { return 700; }
    static qreal barreTitreEspacement() { return 0.5; }
    // Cards: flat.
    static QColor carteFond() { return QColor(0x1A, 0x29, 0x42); }
    static int carteRayon() { return 12; }
    // Text fields: filled, without an outline stroke.
    static QColor champFond() { return QColor(0x1A, 0x29, 0x42); }
    static QColor champIndice() { return QColor(0x6B, 0x72, 0x80); }
    static int champRayon() { return 12; }
    static int champMargeH() { return 16; }
    static int champMargeV() { return 14; }
    // Raised buttons.
    static QColor boutonFond() { return QColor(0xFF, 0x57, 0x22); }
    static QColor boutonTexte() { return QColor(Qt::white); }
    static int boutonTaille() { return 15; }
    static int boutonGraisse() { return 600; }
    static int boutonMargeH() { return 24; }
    static int boutonMargeV() { return 14; }
    static int boutonRayon() { return 12; }
    // Bottom tab bar: fixed, flat.
    static QColor ongletsFond() { return QColor(0x15, 0x22, 0x38); }
    static QColor ongletChoisi() { return QColor(0xFF, 0x57, 0x22); }
    static QColor ongletAutre() { return QColor(0x6B, 0x72, 0x80); }
    static QColor icone() { return QColor(Qt::white); }
    // Text: large and medium titles, small titles and small body text, body.
    static QColor titreGrand() { return QColor(Qt::white); }
    static int titreGrandGraisse() { return 700; }
    static QColor titreMoyen() { return QColor(Qt::white); }
    static int titreMoyenGraisse() { return 600; }
    static QColor titrePetit() { return QColor(0x9C, 0xA3, 0xB0); }
    static QColor textePetit() { return QColor(0x9C, 0xA3, 0xB0); }
    static QColor texte() { return QColor(Qt::white); }
    // Vertical scrollbars; horizontal lists show none.
    static int barreDefilementEpaisseur() { return 8; }
    static int barreDefilementRayon() { return 4; }
    // A theme change animates over this time.
    static int dureeChangement() { return 200; }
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
    static QColor carteLive() { return QColor::fromRgba(0xFF00B0FF); }
    static QColor carteMovies() { return QColor::fromRgba(0xFFFF8000); }
    static QColor carteSeries() { return QColor::fromRgba(0xFFB026FF); }
    static QColor ficheVoileGauche() { return QColor::fromRgba(0xF2080A1A); }
    static QColor ficheVoileMilieu() { return QColor::fromRgba(0xC0140A2E); }
    static QColor ficheVoileDroite() { return QColor::fromRgba(0x80000000); }
    static QColor ficheVoileBas() { return QColor::fromRgba(0xE6080A1A); }
    static QColor ficheGlowFilm() { return QColor::fromRgba(0xFF8B5CF6); }
    static QColor ficheGlowSerie() { return QColor::fromRgba(0x8CFF4081); }
    static QColor ficheCastBarFirst() { return QColor::fromRgba(0xFFFF4081); }
    static QColor ficheCastBarSecond() { return QColor::fromRgba(0xFFB026FF); }
    static QColor fichePlayFrom() { return QColor::fromRgba(0xFF00B0FF); }
    static QColor fichePlayTo() { return QColor::fromRgba(0xFF6200EA); }
    static QColor ficheFavFrom() { return QColor::fromRgba(0xFFFFD600); }
    static QColor ficheFavTo() { return QColor::fromRgba(0xFFFF6D00); }
    static QColor posterTrack() { return QColor::fromRgba(0x99000000); }
    static QColor railTrack() { return QColor::fromRgba(0x8C000000); }
    static QColor posterPlaceholder() { return QColor::fromRgba(0xFF0D1322); }
    static QColor posterPanel() { return QColor::fromRgba(0xFF0F1B33); }
    static QColor ficheTexteGris() { return QColor::fromRgba(0xFF9CA3B0); }
    static QColor ficheSynopsisFrom() { return QColor::fromRgba(0xFF3B82F6); }
    static QColor ficheSynopsisTo() { return QColor::fromRgba(0xFF06B6D4); }
    static QColor ficheDirectorFrom() { return QColor::fromRgba(0xFF22C55E); }
    static QColor ficheDirectorTo() { return QColor::fromRgba(0xFF10B981); }
    // A colour of the theme at another opacity (veils, washes).
    Q_INVOKABLE static QColor withOpacity(const QColor &colour, qreal opacity)
    {
        QColor result = colour;
        result.setAlphaF(float(opacity));
        return result;
    }
    static AppTheme *instance();
    static AppTheme *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

private:
    AppTheme() = default;
};

// The theme the root applies.
const AppTheme &buildAppTheme();
