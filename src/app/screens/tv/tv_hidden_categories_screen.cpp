#include "screens/tv/tv_hidden_categories_screen.h"

#include "core/app_theme.h"
#include "core/errors.h"
#include "providers/content_provider.h"
#include "services/hidden_categories_service.h"
#include "utils/run_detached.h"

#include <QDebug>

#include <optional>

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
    beginResetModel();
    m_categories = categories;
    m_hidden = hidden;
    endResetModel();
}

void HiddenCategoryRowsModel::setShown(const QString &categoryId, bool shown)
{
    if (shown)
        m_hidden.remove(categoryId);
    else
        m_hidden.insert(categoryId);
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
    runDetached(_toggle(m_tabIndex, m_rows.categories().at(row).categoryId));
}

namespace {

// One read of the six; a failure leaves `into` as it was.
template<typename T>
QCoro::Task<bool> settle(QCoro::Task<T> read, T &into)
{
    try {
        into = co_await std::move(read);
        co_return true;
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("TvHiddenCategoriesScreen: lecture impossible (") + errorText(e) +
                                    QLatin1Char(')');
        co_return false;
    }
}

} // namespace

QCoro::Task<> TvHiddenCategoriesScreenState::_loadAll()
{
    QPointer<TvHiddenCategoriesScreenState> self(this);
    m_loading = true;
    emit loadingChanged();
    ContentProvider *provider = ContentProvider::instance();
    // All six start here, before any is awaited.
    SharedList<XtCategory> live, movies, series;
    QSet<QString> hiddenLive, hiddenMovies, hiddenSeries;
    QCoro::Task<bool> reads[] = {
        settle(provider->loadLiveCategories(), live),
        settle(provider->loadMoviesCategories(), movies),
        settle(provider->loadSeriesCategories(), series),
        settle(HiddenCategoriesService::getLiveHidden(), hiddenLive),
        settle(HiddenCategoriesService::getMoviesHidden(), hiddenMovies),
        settle(HiddenCategoriesService::getSeriesHidden(), hiddenSeries),
    };
    bool all = true;
    for (QCoro::Task<bool> &read : reads)
        all = (co_await std::move(read)) && all;
    if (!self)
        co_return;
    if (all) {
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
        switch (b) {
        case 0:
            co_await HiddenCategoriesService::toggleLive(categoryId);
            break;
        case 1:
            co_await HiddenCategoriesService::toggleMovies(categoryId);
            break;
        default:
            co_await HiddenCategoriesService::toggleSeries(categoryId);
            break;
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("TvHiddenCategoriesScreen: bascule impossible (") + errorText(e) +
                                    QLatin1Char(')');
        co_return;
    }
    if (!self)
        co_return;
    QSet<QString> &hidden = m_hidden[b];
    const bool nowShown = hidden.contains(categoryId);
    if (nowShown)
        hidden.remove(categoryId);
    else
        hidden.insert(categoryId);
    if (bundle(m_tabIndex) == b)
        m_rows.setShown(categoryId, nowShown);
    emit countsChanged();
}
