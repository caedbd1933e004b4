/*
 * Gives QML the shared layout, colour, text and image helpers as plain values, maps and lists, and
 * supplies the model behind a row of actors. The model is configured through its setters and then
 * started once; it asks `CinemaService` for the cast and publishes the result in a single reset.
 * Rows take their colours and initials from the same free functions that `DetailParts` wraps, so
 * both agree.
 */
#include "widgets/common/detail_parts.h"

#include "frame/navigator.h"

#include "utils/posters_and_sheets.h"
#include "utils/image_legere.h"
#include "utils/run_detached.h"

#include <QQmlEngine>

// The factory QML calls for the singleton. Each call returns the same object, and C++ ownership
// stops an engine from deleting it while the static pointer still refers to it.
DetailParts *DetailParts::create(QQmlEngine *, QJSEngine *)
{
    static auto *parts = new DetailParts;
    QQmlEngine::setObjectOwnership(parts, QQmlEngine::CppOwnership);
    return parts;
}

void DetailParts::openActor(QQuickItem *from, const QString &name, const QString &photo, bool series, bool tv)
{
    // An item for which no navigator is found makes the call do nothing.
    Navigator *navigator = Navigator::of(from);
    if (!navigator)
        return;
    const QVariantMap props{{QStringLiteral("nom"), name},
                            {QStringLiteral("photo"), photo},
                            {QStringLiteral("series"), series},
                            {QStringLiteral("tv"), tv}};
    navigator->pushSlide(QUrl(QStringLiteral("qrc:/Zuvex/screens/actor/ActeurScreen.qml")), props);
}

int DetailParts::searchGridColumns(double windowWidth)
{
    // The leading `::` selects the free function; without it the name would resolve to this
    // method, which would call itself endlessly. The same holds for the other wrappers that share
    // their function's name.
    return ::searchGridColumns(windowWidth);
}

double DetailParts::gridCellWidth(double width, int columns)
{
    return ::gridCellWidth(width, columns);
}

// The whole layout comes from one calculation, so columns, spacing and tile sizes fit the same
// width. QML reads the values by these keys, so renaming one breaks its readers.
QVariantMap DetailParts::grilleAffiches(double width)
{
    const PosterGridLayout grid = ::grilleAffiches(width);
    return {{QStringLiteral("columns"), grid.columns},
            {QStringLiteral("spacing"), grid.spacing},
            {QStringLiteral("childAspectRatio"), grid.childAspectRatio},
            {QStringLiteral("tileWidth"), grid.tileWidth},
            {QStringLiteral("cellWidth"), grid.cellWidth}};
}

double DetailParts::progressFill(double progress)
{
    return ::progressFill(progress);
}

QVariantList DetailParts::paletteFiche(int index)
{
    const ColourPair pair = ::paletteFiche(index);
    return {toColor(pair[0]), toColor(pair[1])};
}

// Produces one map per chip in the given order, with the colour pair split into `first` and
// `second`; no chips give an empty list.
QVariantList DetailParts::chipList(const QList<Pastille> &chips)
{
    QVariantList out;
    for (const Pastille &chip : chips)
        out.append(QVariantMap{{QStringLiteral("label"), chip.label},
                               {QStringLiteral("icon"), chip.icon},
                               {QStringLiteral("first"), toColor(chip.colors[0])},
                               {QStringLiteral("second"), toColor(chip.colors[1])}});
    return out;
}

QString DetailParts::initiales(const QString &name)
{
    return ::initials(name);
}

QString DetailParts::imageLegere(const QString &address)
{
    return ::imageLegere(address);
}

RangeeActeursState::RangeeActeursState(QObject *parent) : QAbstractListModel(parent) {}

// The four setters share `configChanged` and do not reload anything themselves. `_charger` reads
// the values once, so they must be set before `start`.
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

// Only the first call loads. The flag is not cleared afterwards, so a load that found nobody is
// not retried by calling this again.
void RangeeActeursState::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(_charger());
}

QCoro::Task<> RangeeActeursState::_charger()
{
    // Set here too, so that calling the coroutine directly also turns a later `start` into a
    // no-op.
    m_started = true;
    // The model can be destroyed while the request is pending, so members may be touched after the
    // wait only once `self` has been checked.
    QPointer<RangeeActeursState> self(this);
    // An empty string is passed on as no value, so the service can tell an absent cast or id from
    // a given one.
    const std::optional<QString> cast = m_cast.isEmpty() ? std::nullopt : std::optional<QString>(m_cast);
    const std::optional<QString> tmdb = m_tmdbId.isEmpty() ? std::nullopt : std::optional<QString>(m_tmdbId);
    QList<Acteur> actors = co_await CinemaService::distribution(cast, m_series, m_workTitle, tmdb);
    // An empty answer leaves the current rows alone and signals nothing.
    if (!self || actors.isEmpty())
        co_return;
    // The list must be replaced between these two calls, so that views drop their old rows first;
    // `countChanged` follows once the new size is readable.
    beginResetModel();
    m_actors = std::move(actors);
    endResetModel();
    emit countChanged();
}

int RangeeActeursState::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, meaning a row, has no children.
    return parent.isValid() ? 0 : int(m_actors.size());
}

QVariant RangeeActeursState::data(const QModelIndex &index, int role) const
{
    // Also rejects rows beyond the end, which keeps the `at` below within range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Acteur &actor = m_actors.at(index.row());
    switch (role) {
    case NomRole:
        return actor.nom;
    case PhotoRole:
        return actor.photo.value_or(QString());
    case InitialesRole:
        return ::initials(actor.nom);
    case FirstColorRole:
        // Colours follow the row, not the person, so the same actor can look different in another
        // cast list.
        return DetailParts::toColor(::paletteFiche(index.row())[0]);
    case SecondColorRole:
        return DetailParts::toColor(::paletteFiche(index.row())[1]);
    default:
        return {};
    }
}

// Delegates bind to these names; a new role needs an entry here as well as a case in `data`.
QHash<int, QByteArray> RangeeActeursState::roleNames() const
{
    return {{NomRole, "nom"},
            {PhotoRole, "photo"},
            {InitialesRole, "initiales"},
            {FirstColorRole, "firstColor"},
            {SecondColorRole, "secondColor"}};
}
