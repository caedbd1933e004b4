#pragma once

#include "models/iptv_models.h"
#include "screens/tv/live_list_models.h"
#include "utils/apercus_dossiers.h"
#include "utils/search_utils.h"
#include "widgets/tv/tv_menu_rangement.h"
#include "widgets/tv/tv_onglet_retour.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <optional>

// The live-television section of the TV home (TvLiveScreen.qml draws it).
// Three views: the category grid (no category open, blank search), the
// global results over every visible channel (no category open, a search
// text), and the channels of one open category with its own filter. The
// favourites folder is always the first category; its channels can be
// moved up and down.
//
// Loads: the category list once for the life of the state; the complete
// live list at set-up (for the card previews and the global search); the
// open category's channels on each opening. A result that arrives after
// the state is gone, or for a category that is no longer open, is dropped.
class TvLiveScreenState : public QObject, public TvOngletRetour
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(TvOngletRetour)
    // This section used the Back being handled; the home reads and clears it.
    Q_PROPERTY(bool retourTraite READ isRetourTraite)
    // "categories", "results" or "channels".
    Q_PROPERTY(QString view READ view NOTIFY viewChanged)
    Q_PROPERTY(bool categoryOpen READ categoryOpen NOTIFY viewChanged)
    Q_PROPERTY(bool favoritesOpen READ favoritesOpen NOTIFY viewChanged)
    Q_PROPERTY(QString categoryName READ categoryName NOTIFY viewChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString filterText READ filterText NOTIFY filterTextChanged)
    // The complete live list is loaded: the global search can run.
    Q_PROPERTY(bool searchReady READ searchReady NOTIFY searchReadyChanged)

    Q_PROPERTY(bool categoriesLoading READ categoriesLoading NOTIFY categoriesStateChanged)
    Q_PROPERTY(QString categoriesError READ categoriesError NOTIFY categoriesStateChanged)
    // The card that takes the focus when the grid shows.
    Q_PROPERTY(int focusCategoryRow READ focusCategoryRow NOTIFY categoriesStateChanged)

    Q_PROPERTY(bool channelsLoading READ channelsLoading NOTIFY channelsStateChanged)
    Q_PROPERTY(QString channelsError READ channelsError NOTIFY channelsStateChanged)
    // The text shown in place of an empty channel grid, else empty.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY channelsStateChanged)
    // The favourites folder's hint above its grid, else empty.
    Q_PROPERTY(QString arrangeHint READ arrangeHint NOTIFY channelsStateChanged)
    // Changes with the filter and the sort mode: the grid starts again at the top.
    Q_PROPERTY(QString gridKey READ gridKey NOTIFY channelsStateChanged)

    Q_PROPERTY(QAbstractItemModel *categories READ categories CONSTANT)
    Q_PROPERTY(QAbstractItemModel *channels READ channels CONSTANT)

public:
    static constexpr int kMaxResults = 300;

    explicit TvLiveScreenState(QObject *parent = nullptr);
    ~TvLiveScreenState() override;

    bool isRetourTraite() const { return retourTraite; }
    QString view() const;
    bool categoryOpen() const { return m_selected.has_value(); }
    bool favoritesOpen() const;
    QString categoryName() const { return m_selected ? m_selected->categoryName : QString(); }
    QString searchText() const { return m_searchText; }
    QString filterText() const { return m_filterText; }
    bool searchReady() const;
    bool categoriesLoading() const { return m_categoriesLoading; }
    QString categoriesError() const { return m_categoriesError; }
    int focusCategoryRow() const;
    bool channelsLoading() const { return m_channelsLoading; }
    QString channelsError() const { return m_channelsError; }
    QString emptyText() const;
    QString arrangeHint() const;
    QString gridKey() const;
    QAbstractItemModel *categories() { return &m_categoriesModel; }
    QAbstractItemModel *channels() { return &m_channelsModel; }
    LiveCategoriesModel &categoriesModel() { return m_categoriesModel; }
    LiveChannelsModel &channelsModel() { return m_channelsModel; }
    const QSet<QString> &hiddenIds() const { return m_hidden; }
    const QSet<qint64> &favoriteIds() const { return m_favorites; }

    // Set-up: starts the loads and listens to the services. Once.
    Q_INVOKABLE void start();

    Q_INVOKABLE void setSearchText(const QString &text);
    Q_INVOKABLE void setFilterText(const QString &text);
    Q_INVOKABLE QStringList searchSuggestions(const QString &text);
    Q_INVOKABLE QStringList filterSuggestions(const QString &text);
    // The search field's load action: the complete list again.
    Q_INVOKABLE void loadAllLive();
    // Makes the search box `field` (a CatalogSearchFieldState) load every
    // channel through this state and wait for it: its loading state shows
    // until the list is there.
    Q_INVOKABLE void bindSearch(QObject *field);

    Q_INVOKABLE void selectCategory(int row);
    Q_INVOKABLE void _backToCategories();
    Q_INVOKABLE void openChannel(int row);
    Q_INVOKABLE void toggleFavorite(int row);
    // What the arrange menu of the channel at `row` offers: title,
    // mayMoveUp, mayMoveDown, sorted.
    Q_INVOKABLE QVariantMap menuRangement(int row) const;
    // The arrange menu's answer for the channel at `row`: "monter",
    // "descendre", "retirer", or anything else for none.
    Q_INVOKABLE void applyArrangement(int row, const QString &action);
    // The hide sheet answered yes for the card at `row`.
    Q_INVOKABLE void hideCategory(int row);

    // The steps, awaitable by tests.
    QCoro::Task<> loadCategories();
    QCoro::Task<> fetchAllLive();
    QCoro::Task<> _loadHidden();
    QCoro::Task<> _loadFavorites();
    QCoro::Task<> loadChannels(XtCategory category);
    // Plays the shown channel at `row` until the player closes.
    QCoro::Task<> _openChannel(QList<LiveChannel> shown, int row);
    // After the player given `played`: the tile of its entry `last` (the
    // one `opened` when that channel is no longer shown) takes the focus.
    void focusAfterPlayer(const QList<LiveChannel> &played, int last, int opened);
    QCoro::Task<> _toggleFavorite(LiveChannel channel);
    QCoro::Task<> arrange(LiveChannel channel, int row, std::optional<ActionRangement> action);
    QCoro::Task<> _confirmHideCategory(QString categoryId);

    // The programme line of a channel: the fresh title from the guide
    // cache, else nothing for now (and the guide is asked for it).

signals:
    void viewChanged();
    void searchTextChanged();
    void filterTextChanged();
    void searchReadyChanged();
    void categoriesStateChanged();
    void channelsStateChanged();
    // After the favourites folder reloaded following a move, and after the
    // player closed: the channel at that row takes the focus.
    void focusChannelRequested(int row);
    // A transient message for the screen's message area.
    void messageRequested(const QString &text);

private:
    void rebuild();
    void rebuildCategories();
    void rebuildChannels();
    QString favoritesLabel() const;

    bool m_started = false;
    std::optional<QList<XtCategory>> m_categoryList;
    bool m_categoriesLoading = true;
    QString m_categoriesError;
    QSet<QString> m_hidden;
    QSet<qint64> m_favorites;
    std::optional<XtCategory> m_selected;
    std::optional<QString> m_lastOpenedId;
    quint64 m_channelsGeneration = 0;
    bool m_channelsLoading = false;
    QString m_channelsError;
    SharedList<LiveChannel> m_current = std::make_shared<const QList<LiveChannel>>();
    QString m_searchText;
    QString m_filterText;
    std::optional<qint64> m_pendingFocusId;
    LiveCategoriesModel m_categoriesModel;
    LiveChannelsModel m_channelsModel;
};
