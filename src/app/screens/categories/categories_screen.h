#pragma once

#include "models/iptv_models.h"
#include "screens/tv/tv_catalogue_screen.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <memory>

class QQuickItem;

// The touch category grid of one kind (live, films or series): the
// favourites folder first, then the categories the user has not hidden, in
// the sort order; a search over the whole kind in place of the grid; hiding
// a category with an undo; pull to refresh. LiveCategoriesScreen.qml and its
// twins draw it.
//
// Loads: the kind's complete list at set-up (card previews, computed once,
// and the search), the category list at set-up and on each refresh, the
// hidden set at set-up, on every change of the hidden categories, after a
// hide or an undo, after the hidden-categories page closed and after a
// refresh. A result that arrives after the state is gone is dropped, and so
// is a category load replaced by a refresh.
class CategoriesScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("use LiveCategoriesScreenState, MoviesCategoriesScreenState or SeriesCategoriesScreenState")
    // The category load is pending: the ring shows.
    Q_PROPERTY(bool loading READ loading NOTIFY categoriesChanged)
    // The failed load's text in place of the grid, else empty.
    Q_PROPERTY(QString error READ error NOTIFY categoriesChanged)
    Q_PROPERTY(CategoryCardsModel *cards READ cards CONSTANT)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY hiddenChanged)
    // The hidden-categories banner's text (live only, while some are hidden), else empty.
    Q_PROPERTY(QString hiddenBanner READ _hiddenBanner NOTIFY hiddenChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The query is not blank: the search results replace the grid.
    Q_PROPERTY(bool showResults READ showResults NOTIFY queryChanged)
    // The kind's complete list is there: the search field takes text.
    Q_PROPERTY(bool searchReady READ searchReady NOTIFY searchReadyChanged)
    // A pull-to-refresh runs.
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    // 0 live, 1 films, 2 series: the search screen's first page.
    Q_PROPERTY(int initialTab READ initialTab CONSTANT)

public:
    enum class Kind { Live, Movies, Series };

    ~CategoriesScreenState() override;

    Kind kind() const { return m_kind; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    CategoryCardsModel *cards() { return &m_cards; }
    int hiddenCount() const { return int(m_hidden.size()); }
    const QSet<QString> &hiddenIds() const { return m_hidden; }
    QString _hiddenBanner() const;
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool showResults() const { return !m_query.trimmed().isEmpty(); }
    bool searchReady() const;
    bool refreshing() const { return m_refreshing; }
    int initialTab() const { return int(m_kind); }

    // Columns of the grid from the window's logical width: 5 from 1200, 4
    // from 900, 3 from 600, else 2.
    Q_INVOKABLE static int _gridColumns(double windowWidth);

    // Set-up: loads and listeners, once.
    Q_INVOKABLE void start();
    // The search field's load action: the kind's complete list again.
    Q_INVOKABLE void loadFullList();
    Q_INVOKABLE QStringList suggestions(const QString &text) const;
    // The pull-to-refresh gesture; ignored while one runs or while the
    // category load failed (the gesture acts on the grid only).
    Q_INVOKABLE void refresh();

    // {"page": the view's URL, "props": its properties} of the list screen
    // of the card at `row`, or an empty map out of range.
    Q_INVOKABLE QVariantMap categoryRequest(int row) const;
    Q_INVOKABLE void openCategory(int row, QQuickItem *from);
    Q_INVOKABLE void openSearch(QQuickItem *from);
    // Pushes the hidden-categories page and reads the hidden set again
    // once it has closed.
    Q_INVOKABLE void openHiddenCategories(QQuickItem *from);

    // A long press on the card at `row`: asks the view for the hide sheet
    // (`hideSheetRequested`), never for the favourites folder.
    Q_INVOKABLE void longPress(int row);
    // The sheet's hide row was pressed for the category `categoryId`.
    Q_INVOKABLE void hideCategory(const QString &categoryId, const QString &categoryName);
    // The view showed the undo bar `barId` for a hidden category.
    Q_INVOKABLE void undoBarShown(int barId, const QString &categoryId);
    // A message bar's action was pressed: the undo of that bar, if it is one.
    Q_INVOKABLE void barAction(int barId);

    // The steps, awaitable by tests.
    QCoro::Task<> _loadCategories(bool force);
    QCoro::Task<> _loadFullList();
    QCoro::Task<> _loadHidden();
    QCoro::Task<> _refresh();
    QCoro::Task<> _hideCategory(QString categoryId, QString categoryName);
    QCoro::Task<> _undo(QString categoryId);
    QCoro::Task<> _awaitHiddenCategories(QQuickItem *from);
    void _surTri();

signals:
    void categoriesChanged();
    void hiddenChanged();
    void queryChanged();
    void searchReadyChanged();
    void refreshingChanged();
    // The view opens the hide sheet for this category.
    void hideSheetRequested(const QString &categoryId, const QString &categoryName);
    // The view shows a persistent bar with `text` and the undo action, and
    // hands its id back through undoBarShown.
    void undoBarRequested(const QString &text, const QString &categoryId);

protected:
    CategoriesScreenState(Kind kind, QObject *parent);

private:
    void rebuild();
    void setRefreshing(bool refreshing);
    QCoro::Task<> toggleHidden(QString categoryId);

    Kind m_kind;
    bool m_started = false;
    quint64 m_categoriesGeneration = 0;
    bool m_loading = true;
    QString m_error;
    SharedList<XtCategory> m_categories;
    QSet<QString> m_hidden;
    QString m_query;
    std::shared_ptr<const FolderPreviews> m_previews;
    bool m_refreshing = false;
    QHash<int, QString> m_undoBars;
    CategoryCardsModel m_cards;
};

class LiveCategoriesScreenState : public CategoriesScreenState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LiveCategoriesScreenState(QObject *parent = nullptr) : CategoriesScreenState(Kind::Live, parent) {}
};

class MoviesCategoriesScreenState : public CategoriesScreenState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MoviesCategoriesScreenState(QObject *parent = nullptr) : CategoriesScreenState(Kind::Movies, parent) {}
};

class SeriesCategoriesScreenState : public CategoriesScreenState
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SeriesCategoriesScreenState(QObject *parent = nullptr) : CategoriesScreenState(Kind::Series, parent) {}
};
