/*
 * Backs a three-tab page of live, film and series categories, where each row switches one category
 * between shown and hidden. The state object holds a category list and a hidden-id set per kind,
 * and copies the active pair into a single row model whenever the tab or the loaded data changes.
 * A first start() launches six reads; their results are stored only if all of them succeed. A
 * toggle goes to the service first and then flips the id in the local set, and in the row model if
 * that kind is still displayed. Both coroutines check that the object still exists after their
 * waits.
 */
#include "screens/tv/tv_hidden_categories_screen.h"

#include "core/errors.h"
#include "frame/app_theme.h"
#include "frame/log_categories.h"
#include "providers/content_provider.h"
#include "services/hidden_categories_service.h"
#include "utils/run_detached.h"

#include <QDebug>

#include <algorithm>
#include <optional>
#include <utility>

HiddenCategoryRowsModel::HiddenCategoryRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int HiddenCategoryRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_categories.size());
}

QVariant HiddenCategoryRowsModel::data(const QModelIndex &index, int role) const
{
    // m_categories.at() needs a row in range, so an invalid index, a child index or a row past the
    // end gets an empty value first.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const XtCategory &c = m_categories.at(index.row());
    switch (role) {
    case NameRole:
        return c.categoryName;
    case CategoryIdRole:
        return c.categoryId;
    case ShownRole:
        return !m_hidden.contains(c.categoryId);
    default:
        return {};
    }
}

QHash<int, QByteArray> HiddenCategoryRowsModel::roleNames() const
{
    return {{NameRole, "name"}, {CategoryIdRole, "categoryId"}, {ShownRole, "shown"}};
}

void HiddenCategoryRowsModel::reset(const QList<XtCategory> &categories, const QSet<QString> &hidden)
{
    // Both members change between begin and end, so a view never pairs the new categories with the
    // old hidden set.
    beginResetModel();
    m_categories = categories;
    m_hidden = hidden;
    endResetModel();
}

void HiddenCategoryRowsModel::update(const QList<XtCategory> &categories, const QSet<QString> &hidden)
{
    const auto sameRow = [](const XtCategory &a, const XtCategory &b) {
        return a.categoryId == b.categoryId && a.categoryName == b.categoryName;
    };
    // The four-iterator form also compares lengths, so an added, removed, renamed or moved
    // category leads to a full reset.
    if (!std::equal(categories.cbegin(), categories.cend(), m_categories.cbegin(), m_categories.cend(), sameRow)) {
        reset(categories, hidden);
        return;
    }
    // The new set is in place before any signal, because views call data() while handling
    // dataChanged. Going from {a} to {b} signals the rows of a and b; a row hidden in both sets
    // stays untouched.
    const QSet<QString> before = std::exchange(m_hidden, hidden);
    for (int row = 0; row < m_categories.size(); ++row) {
        const QString &id = m_categories.at(row).categoryId;
        if (before.contains(id) != m_hidden.contains(id))
            emit dataChanged(index(row), index(row), {ShownRole});
    }
}

void HiddenCategoryRowsModel::setShown(const QString &categoryId, bool shown)
{
    if (shown)
        m_hidden.remove(categoryId);
    else
        m_hidden.insert(categoryId);
    // The scan goes on after a match, so rows that share an id are all redrawn.
    for (int row = 0; row < m_categories.size(); ++row) {
        if (m_categories.at(row).categoryId == categoryId)
            emit dataChanged(index(row), index(row), {ShownRole});
    }
}

TvHiddenCategoriesScreenState::TvHiddenCategoriesScreenState(QObject *parent)
    : QObject(parent)
{
}

void TvHiddenCategoriesScreenState::setTabIndex(int index)
{
    if (index == m_tabIndex)
        return;
    // The rows are swapped before the signal, so a handler of tabIndexChanged already finds the
    // new tab's list.
    m_tabIndex = index;
    showTab();
    emit tabIndexChanged();
}

QVariantList TvHiddenCategoriesScreenState::counts() const
{
    return {int(m_hidden[0].size()), int(m_hidden[1].size()), int(m_hidden[2].size())};
}

QColor TvHiddenCategoriesScreenState::accentOf(int tabIndex)
{
    switch (bundle(tabIndex)) {
    case 0:
        return AppTheme::kindLive();
    case 1:
        return AppTheme::kindMovies();
    default:
        return AppTheme::kindSeries();
    }
}

QColor TvHiddenCategoriesScreenState::accent() const
{
    return accentOf(m_tabIndex);
}

void TvHiddenCategoriesScreenState::showTab()
{
    const int b = bundle(m_tabIndex);
    m_rows.reset(m_categories[b], m_hidden[b]);
}

void TvHiddenCategoriesScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(_loadAll());
}

void TvHiddenCategoriesScreenState::toggle(int row)
{
    if (row < 0 || row >= m_rows.categories().size())
        return;
    // The tab and id are fixed at the press, so changing tab during the wait cannot redirect the
    // toggle to another row.
    runDetached(_toggle(m_tabIndex, m_rows.categories().at(row).categoryId));
}

QCoro::Task<SharedList<XtCategory>> loadCategoriesOfKind(int kind)
{
    ContentProvider *provider = ContentProvider::instance();
    switch (TvHiddenCategoriesScreenState::bundle(kind)) {
    case 0:
        return provider->loadLiveCategories();
    case 1:
        return provider->loadMoviesCategories();
    default:
        return provider->loadSeriesCategories();
    }
}

QCoro::Task<QSet<QString>> hiddenIdsOfKind(int kind)
{
    switch (TvHiddenCategoriesScreenState::bundle(kind)) {
    case 0:
        return HiddenCategoriesService::getLiveHidden();
    case 1:
        return HiddenCategoriesService::getMoviesHidden();
    default:
        return HiddenCategoriesService::getSeriesHidden();
    }
}

QCoro::Task<> toggleHiddenOfKind(int kind, QString categoryId)
{
    switch (TvHiddenCategoriesScreenState::bundle(kind)) {
    case 0:
        return HiddenCategoriesService::toggleLive(std::move(categoryId));
    case 1:
        return HiddenCategoriesService::toggleMovies(std::move(categoryId));
    default:
        return HiddenCategoriesService::toggleSeries(std::move(categoryId));
    }
}

namespace {

// One read of the six; a failure leaves `into` as it was.
template<typename T>
QCoro::Task<bool> settle(QCoro::Task<T> read, T &into)
{
    // `into` belongs to the caller and must outlive this task. The exception ends here as a false
    // result, so one failed read does not stop the caller from awaiting the others.
    try {
        into = co_await std::move(read);
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcTv).noquote() << QStringLiteral("TvHiddenCategoriesScreen: lecture impossible (") + errorText(e)
                                         + QLatin1Char(')');
        co_return false;
    }
}

} // namespace

QCoro::Task<> TvHiddenCategoriesScreenState::_loadAll()
{
    QPointer<TvHiddenCategoriesScreenState> self(this);
    m_loading = true;
    emit loadingChanged();
    // All six start here, before any is awaited.
    SharedList<XtCategory> live, movies, series;
    QSet<QString> hiddenLive, hiddenMovies, hiddenSeries;
    QCoro::Task<bool> reads[] = {
        settle(loadCategoriesOfKind(0), live),
        settle(loadCategoriesOfKind(1), movies),
        settle(loadCategoriesOfKind(2), series),
        settle(hiddenIdsOfKind(0), hiddenLive),
        settle(hiddenIdsOfKind(1), hiddenMovies),
        settle(hiddenIdsOfKind(2), hiddenSeries),
    };
    bool all = true;
    // The await stands left of &&, so a failure cannot short-circuit the remaining reads, which
    // still write into this coroutine's locals.
    for (QCoro::Task<bool> &read : reads)
        all = (co_await std::move(read)) && all;
    if (!self)
        co_return;
    // With even one read failed, the previous lists and hidden sets stay together.
    if (all) {
        // A null shared list counts as an empty one.
        const auto list = [](const SharedList<XtCategory> &l) { return l ? *l : QList<XtCategory>(); };
        m_categories = {list(live), list(movies), list(series)};
        m_hidden = {hiddenLive, hiddenMovies, hiddenSeries};
    }
    m_loading = false;
    showTab();
    emit countsChanged();
    emit loadingChanged();
}

QCoro::Task<> TvHiddenCategoriesScreenState::_toggle(int tabIndex, QString categoryId)
{
    QPointer<TvHiddenCategoriesScreenState> self(this);
    const int b = bundle(tabIndex);
    try {
        co_await toggleHiddenOfKind(b, categoryId);
    } catch (const std::exception &e) {
        qCWarning(lcTv).noquote() << QStringLiteral("TvHiddenCategoriesScreen: bascule impossible (") + errorText(e)
                                         + QLatin1Char(')');
        co_return;
    }
    if (!self)
        co_return;
    // The direction is taken from the set after the wait, so two quick successful toggles of one
    // id flip it twice and end where they began.
    QSet<QString> &hidden = m_hidden[b];
    const bool nowShown = hidden.contains(categoryId);
    if (nowShown)
        hidden.remove(categoryId);
    else
        hidden.insert(categoryId);
    // If another kind is displayed by now, m_hidden alone is enough: showTab() reads it when the
    // user returns.
    if (bundle(m_tabIndex) == b)
        m_rows.setShown(categoryId, nowShown);
    emit countsChanged();
}
