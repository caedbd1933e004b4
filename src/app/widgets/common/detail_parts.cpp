#include "widgets/common/detail_parts.h"

#include "frame/navigateur.h"

#include "utils/fiche_affiches.h"
#include "utils/image_legere.h"
#include "utils/run_detached.h"

#include <QQmlEngine>

FicheParts *FicheParts::create(QQmlEngine *, QJSEngine *)
{
    static auto *parts = new FicheParts;
    QQmlEngine::setObjectOwnership(parts, QQmlEngine::CppOwnership);
    return parts;
}

void FicheParts::openActor(QQuickItem *from, const QString &nom, const QString &photo, bool series, bool tv)
{
    Navigateur *navigateur = Navigateur::de(from);
    if (!navigateur)
        return;
    const QVariantMap props{{QStringLiteral("nom"), nom},
                            {QStringLiteral("photo"), photo},
                            {QStringLiteral("series"), series},
                            {QStringLiteral("tv"), tv}};
    navigateur->pushSlide(QUrl(QStringLiteral("qrc:/Zuvex/screens/actor/ActeurScreen.qml")), props);
}

int FicheParts::searchGridColumns(double windowWidth)
{
    return ::searchGridColumns(windowWidth);
}

double FicheParts::largeurCellule(double width, int columns)
{
    return ::largeurCellule(width, columns);
}

QVariantMap FicheParts::grilleAffiches(double width)
{
    const GrilleAffiches grille = ::grilleAffiches(width);
    return {{QStringLiteral("columns"), grille.columns},
            {QStringLiteral("spacing"), grille.spacing},
            {QStringLiteral("childAspectRatio"), grille.childAspectRatio},
            {QStringLiteral("tileWidth"), grille.tileWidth},
            {QStringLiteral("cellWidth"), grille.cellWidth}};
}

double FicheParts::remplissageAvancement(double progress)
{
    return ::remplissageAvancement(progress);
}

QVariantList FicheParts::paletteFiche(int index)
{
    const PaireCouleurs pair = ::paletteFiche(index);
    return {couleur(pair[0]), couleur(pair[1])};
}

QVariantList FicheParts::pastilles(const QList<Pastille> &chips)
{
    QVariantList out;
    for (const Pastille &chip : chips)
        out.append(QVariantMap{{QStringLiteral("label"), chip.label},
                               {QStringLiteral("icon"), chip.icon},
                               {QStringLiteral("first"), couleur(chip.colors[0])},
                               {QStringLiteral("second"), couleur(chip.colors[1])}});
    return out;
}

QString FicheParts::initiales(const QString &name)
{
    return ::initiales(name);
}

QString FicheParts::imageLegere(const QString &address)
{
    return ::imageLegere(address);
}

RangeeActeursState::RangeeActeursState(QObject *parent) : QAbstractListModel(parent) {}

void RangeeActeursState::setCast(const QString &cast)
{
    if (m_cast == cast)
        return;
    m_cast = cast;
    emit configChanged();
}

void RangeeActeursState::setTmdbId(const QString &id)
{
    if (m_tmdbId == id)
        return;
    m_tmdbId = id;
    emit configChanged();
}

void RangeeActeursState::setWorkTitle(const QString &title)
{
    if (m_workTitle == title)
        return;
    m_workTitle = title;
    emit configChanged();
}

void RangeeActeursState::setSeries(bool series)
{
    if (m_series == series)
        return;
    m_series = series;
    emit configChanged();
}

void RangeeActeursState::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(_charger());
}

QCoro::Task<> RangeeActeursState::_charger()
{
    m_started = true;
    QPointer<RangeeActeursState> self(this);
    const std::optional<QString> cast = m_cast.isEmpty() ? std::nullopt : std::optional<QString>(m_cast);
    const std::optional<QString> tmdb = m_tmdbId.isEmpty() ? std::nullopt : std::optional<QString>(m_tmdbId);
    QList<Acteur> acteurs = co_await CinemaService::distribution(cast, m_series, m_workTitle, tmdb);
    if (!self || acteurs.isEmpty())
        co_return;
    beginResetModel();
    m_acteurs = std::move(acteurs);
    endResetModel();
    emit countChanged();
}

int RangeeActeursState::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_acteurs.size());
}

QVariant RangeeActeursState::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Acteur &acteur = m_acteurs.at(index.row());
    switch (role) {
    case NomRole:
        return acteur.nom;
    case PhotoRole:
        return acteur.photo.value_or(QString());
    case InitialesRole:
        return ::initiales(acteur.nom);
    case PremiereCouleurRole:
        return FicheParts::couleur(::paletteFiche(index.row())[0]);
    case SecondeCouleurRole:
        return FicheParts::couleur(::paletteFiche(index.row())[1]);
    default:
        return {};
    }
}

QHash<int, QByteArray> RangeeActeursState::roleNames() const
{
    return {{NomRole, "nom"},
            {PhotoRole, "photo"},
            {InitialesRole, "initiales"},
            {PremiereCouleurRole, "premiereCouleur"},
            {SecondeCouleurRole, "secondeCouleur"}};
}
