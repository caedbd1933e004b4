/*
 * Keeps the selected tab of the hidden-categories page and, for each tab, its categories with
 * their hidden marks. In a tab, _load() fetches the categories and then the hidden ids, while
 * _toggle() stores one change and reads back the ids alone. Both go through readHidden(), which
 * drops outdated reads, and finish in show(), which fills the row model and emits the signals.
 */
#include "screens/favorites/hidden_categories_screen.h"

#include "core/errors.h"
#include "frame/log_categories.h"
#include "services/hidden_categories_service.h"
#include "services/sync_identity.h"
#include "utils/message_erreur.h"
#include "utils/run_detached.h"

#include <QDebug>
#include <QPointer>

#include <utility>

HiddenCategoriesScreenState::HiddenCategoriesScreenState(QObject *parent)
    : QObject(parent)
{
}

void HiddenCategoriesScreenState::setTabIndex(int index)
{
    if (index == m_tabIndex || index < 0 || index >= kTabCount)
        return;
    m_tabIndex = index;
    emit tabIndexChanged();
}

void HiddenCategoriesScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(HiddenCategoriesService::synchroniser(SyncIdentity::signOutEpoch()));
}

bool HiddenCategoriesScreenState::keyOnTabs(int key, bool mirrored)
{
    int step = 0;
    if (key == Qt::Key_Left)
        step = mirrored ? 1 : -1;
    else if (key == Qt::Key_Right)
        step = mirrored ? -1 : 1;
    // Other keys leave the step at 0 and return false. On tab 0, Left asks for -1, which
    // setTabIndex() ignores, so the result is false; mirrored, Left moves to tab 1 and returns
    // true.
    const int before = m_tabIndex;
    if (step != 0)
        setTabIndex(m_tabIndex + step);
    return m_tabIndex != before;
}

CategoriesListState::CategoriesListState(QObject *parent)
    : QObject(parent)
{
}

void CategoriesListState::setContentType(ContentType type)
{
    if (type == m_contentType)
        return;
    m_contentType = type;
    emit contentTypeChanged();
}

void CategoriesListState::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(_load());
    connect(HiddenCategoriesService::instance(), &HiddenCategoriesService::revisionChanged, this,
            [this] { runDetached(_load()); });
}

void CategoriesListState::toggle(int row)
{
    // Categories exist only after a first show(), so a toggle cannot start before they are loaded.
    if (row < 0 || row >= m_categories.size())
        return;
    // The id is taken now, since the list may be replaced before the toggle ends.
    runDetached(_toggle(m_categories.at(row).categoryId));
}

QCoro::Task<std::optional<QSet<QString>>> CategoriesListState::readHidden()
{
    QPointer<CategoriesListState> self(this);
    const quint64 read = ++m_readsStarted;
    QSet<QString> hidden = co_await hiddenIdsOfKind(kind());
    // With reads 1 and 2 under way, if 2 ends first it sets m_lastShownRead to 2 and read 1 is
    // dropped (1 < 2). If 1 ends first, both are shown in turn. `self` is tested first because the
    // other test reads a member.
    if (!self || read < m_lastShownRead)
        co_return std::nullopt;
    m_lastShownRead = read;
    co_return hidden;
}

void CategoriesListState::show(QList<XtCategory> categories, QSet<QString> hidden)
{
    m_categories = std::move(categories);
    m_hidden = std::move(hidden);
    m_rows.update(m_categories, m_hidden);
    // `noCategory` reads both: the loading flag first.
    const bool wasLoading = std::exchange(m_loading, false);
    if (wasLoading)
        emit loadingChanged();
    emit rowsChanged();
}

QCoro::Task<> CategoriesListState::_load()
{
    QPointer<CategoriesListState> self(this);
    const QString who = QStringLiteral("HiddenCategoriesScreen: ");
    try {
        const SharedList<XtCategory> categories = co_await loadCategoriesOfKind(kind());
        if (!self)
            co_return;
        // The ids are read after the categories, so a change stored during the catalogue load
        // already counts.
        const std::optional<QSet<QString>> hidden = co_await readHidden();
        if (!self || !hidden)
            co_return;
        // A null list counts as no categories and still ends the loading state.
        show(categories ? *categories : QList<XtCategory>(), *hidden);
    } catch (const std::exception &e) {
        qCWarning(lcTouch).noquote() << who + QStringLiteral("catégories indisponibles (")
                                            + maskAddressesAndLogins(errorText(e)) + QLatin1Char(')');
    }
}

QCoro::Task<> CategoriesListState::_toggle(QString categoryId)
{
    QPointer<CategoriesListState> self(this);
    const QString who = QStringLiteral("HiddenCategoriesScreen: ");
    try {
        co_await toggleHiddenOfKind(kind(), categoryId);
        if (!self)
            co_return;
        const std::optional<QSet<QString>> hidden = co_await readHidden();
        if (!self || !hidden)
            co_return;
        show(m_categories, *hidden);
    } catch (const std::exception &e) {
        qCWarning(lcTouch).noquote() << who + QStringLiteral("bascule impossible (")
                                            + maskAddressesAndLogins(errorText(e)) + QLatin1Char(')');
    }
}
