#pragma once

#include "models/iptv_models.h"
#include "providers/content_provider.h"
#include "screens/tv/poster_list_model.h"
#include "utils/apercus_dossiers.h"
#include "widgets/tv/tv_onglet_retour.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QObject>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <memory>

// The category cards of a films or series tab: the favourites folder first,
// then the categories that are not hidden, in the sort order.
class CategoryCardsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tabs")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { CategoryIdRole = Qt::UserRole + 1, NameRole, IsFavoritesRole, PreviewsRole };

    explicit CategoryCardsModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}
    void setCards(QList<XtCategory> cards, std::shared_ptr<const FolderPreviews> previews);
    const QList<XtCategory> &cards() const { return m_cards; }
    int count() const { return int(m_cards.size()); }
    Q_INVOKABLE int rowOf(const QString &categoryId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<XtCategory> m_cards;
    std::shared_ptr<const FolderPreviews> m_previews;
};

// The state of the TV films tab and of its twin, the series tab: category
// grid, search over the whole kind, one open category with its filter, the
// watched fractions, and the Back that first closes the open category.
//
// It is the tab's root item, so that the TV home, which keeps the tab's
// item, finds its Back flag there.
class TvCatalogueScreenState : public QQuickItem, public TvOngletRetour
{
    Q_OBJECT
    Q_INTERFACES(TvOngletRetour)
    QML_ELEMENT
    QML_UNCREATABLE("use TvMoviesScreenState or TvSeriesScreenState")
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // "categories", "results" or "category"
    Q_PROPERTY(QString view READ view NOTIFY viewChanged)
    Q_PROPERTY(bool categoryOpen READ categoryOpen NOTIFY viewChanged)
    Q_PROPERTY(QString categoryName READ categoryName NOTIFY viewChanged)
    Q_PROPERTY(bool favoritesOpen READ favoritesOpen NOTIFY viewChanged)
    Q_PROPERTY(QString focusTarget READ focusTarget NOTIFY cardsChanged)
    Q_PROPERTY(bool categoriesLoading READ categoriesLoading NOTIFY cardsChanged)
    Q_PROPERTY(QString categoriesError READ categoriesError NOTIFY cardsChanged)
    Q_PROPERTY(bool itemsLoading READ itemsLoading NOTIFY postersChanged)
    Q_PROPERTY(QString itemsError READ itemsError NOTIFY postersChanged)
    // The text in place of an empty poster grid.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY postersChanged)
    // The grid starts again at the top when this changes.
    Q_PROPERTY(QString gridKey READ gridKey NOTIFY postersChanged)
    Q_PROPERTY(bool fullListReady READ fullListReady NOTIFY fullListChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY viewChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY postersChanged)
    Q_PROPERTY(CategoryCardsModel *cards READ cards CONSTANT)
    Q_PROPERTY(PosterListModel *posters READ posters CONSTANT)
    Q_PROPERTY(bool series READ series CONSTANT)

public:
    enum class Kind { Movies, Series };

    bool active() const { return m_active; }
    void setActive(bool active);
    QString view() const;
    bool categoryOpen() const { return m_selected.has_value(); }
    QString categoryName() const { return m_selected ? m_selected->categoryName : QString(); }
    bool favoritesOpen() const { return isFavoritesCategory(m_selected); }
    QString focusTarget() const;
    bool categoriesLoading() const { return m_categoriesLoading; }
    QString categoriesError() const { return m_categoriesError; }
    bool itemsLoading() const { return m_itemsLoading; }
    QString itemsError() const { return m_itemsError; }
    QString emptyText() const;
    QString gridKey() const;
    bool fullListReady() const;
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QString filterText() const { return m_filterText; }
    void setFilterText(const QString &text);
    CategoryCardsModel *cards() { return &m_cards; }
    PosterListModel *posters() { return &m_posters; }
    bool series() const { return m_kind == Kind::Series; }
    const QSet<QString> &hiddenIds() const { return m_hidden; }

    // Set-up: loads and listeners, once.
    Q_INVOKABLE void start();
    Q_INVOKABLE void selectCategory(int row);
    Q_INVOKABLE void backToCategories();
    // The search field's load action: the whole list of the kind.
    Q_INVOKABLE void loadFullList();
    // Makes `field` (a CatalogSearchFieldState) load the full list through
    // this state and wait for it, so the read-only box shows its loading
    // state until the list is there.
    Q_INVOKABLE void bindSearch(QObject *field);
    // Title suggestions of the search (whole kind) or of the filter (open
    // category).
    Q_INVOKABLE QStringList suggestions(const QString &query) const;
    // The hide sheet answered yes for the card at `row`: its category joins
    // the hidden set of the tab's kind. The favourites folder cannot be hidden.
    Q_INVOKABLE void hideCategory(int row);

    QCoro::Task<> _setUp();
    QCoro::Task<> loadCategories();
    QCoro::Task<> loadAll();
    QCoro::Task<> _loadHidden();
    QCoro::Task<> _chargerAvancement();
    // Stored positions changed (a player saved or closed, a sync pulled):
    // the watched fractions are read again, one reading at a time.
    void handleProgressChange();
    QCoro::Task<> loadItems();
    QCoro::Task<> _confirmHideCategory(QString categoryId);
    void _surFavoris();
    void rebuild();

signals:
    void activeChanged();
    void viewChanged();
    void cardsChanged();
    void postersChanged();
    void fullListChanged();

protected:
    TvCatalogueScreenState(Kind kind, QQuickItem *parent);

private:
    void rebuildCards();
    void rebuildPosters();
    QCoro::Task<> reloadProgress();

    Kind m_kind;
    bool m_active = false;
    bool m_started = false;
    quint64 m_itemsGeneration = 0;
    QElapsedTimer m_ouverture; // since the last opening of a category
    bool m_categoriesLoading = true;
    QString m_categoriesError;
    SharedList<XtCategory> m_categories;
    std::optional<XtCategory> m_selected;
    std::optional<QString> m_lastOpened;
    bool m_itemsLoading = false;
    QString m_itemsError;
    SharedList<Movie> m_movieItems;
    SharedList<Series> m_seriesItems;
    QSet<QString> m_hidden;
    QString m_searchText;
    QString m_filterText;
    std::shared_ptr<const FolderPreviews> m_previews;
    QHash<qint64, double> m_progress;
    bool m_progressReading = false;
    bool m_progressAgain = false;
    CategoryCardsModel m_cards;
    PosterListModel m_posters;
};

class TvMoviesScreenState : public TvCatalogueScreenState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TvMoviesScreenState(QQuickItem *parent = nullptr) : TvCatalogueScreenState(Kind::Movies, parent) {}
};

class TvSeriesScreenState : public TvCatalogueScreenState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TvSeriesScreenState(QQuickItem *parent = nullptr) : TvCatalogueScreenState(Kind::Series, parent) {}
};
