#pragma once

#include "models/iptv_models.h"
#include "screens/tv/tv_hidden_categories_screen.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

// The touch hidden-categories page: three tabs (live, films, series), each
// a CategoriesListState of its own. It always opens on the live tab and
// starts one synchronisation of the hidden categories.
class HiddenCategoriesScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The tab shown: 0 live, 1 films, 2 series.
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)

public:
    static constexpr int kTabCount = 3;

    explicit HiddenCategoriesScreenState(QObject *parent = nullptr);

    int tabIndex() const { return m_tabIndex; }
    // Out-of-range indexes are ignored.
    void setTabIndex(int index);

    // Set-up, once: a synchronisation nobody waits for.
    Q_INVOKABLE void start();
    // A key on the tab bar: Left and Right go to the neighbouring tab (in
    // reading order, so mirrored in a right-to-left layout). True only when
    // the tab changed.
    Q_INVOKABLE bool keyOnTabs(int key, bool mirrored);

signals:
    void tabIndexChanged();

private:
    int m_tabIndex = 0;
    bool m_started = false;
};

// One tab of the page: every category of its kind in the catalogue's order
// (hidden ones included), each visible unless its id is stored as hidden.
// It reads again after every change of the hidden categories, keeping its
// rows on screen meanwhile. Rows follow the stored state only: a toggle
// shows once the stored change has been read back. When the categories
// cannot be loaded the tab stays loading until the next change.
class CategoriesListState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ContentType contentType READ contentType WRITE setContentType NOTIFY contentTypeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Loaded, and the provider has no category of this kind.
    Q_PROPERTY(bool noCategory READ noCategory NOTIFY rowsChanged)
    Q_PROPERTY(HiddenCategoryRowsModel *rows READ rows CONSTANT)

public:
    // The kind of a tab, in tab order.
    enum class ContentType { Live, Movies, Series };
    Q_ENUM(ContentType)

    explicit CategoriesListState(QObject *parent = nullptr);

    ContentType contentType() const { return m_contentType; }
    void setContentType(ContentType type);
    bool loading() const { return m_loading; }
    bool noCategory() const { return !m_loading && m_categories.isEmpty(); }
    HiddenCategoryRowsModel *rows() { return &m_rows; }
    const QSet<QString> &hiddenIds() const { return m_hidden; }

    // Set-up, once: the first load and the hidden categories' listener.
    Q_INVOKABLE void start();
    // The toggle of the row `row`.
    Q_INVOKABLE void toggle(int row);

    QCoro::Task<> _load();
    QCoro::Task<> _toggle(QString categoryId);

signals:
    void contentTypeChanged();
    void loadingChanged();
    void rowsChanged();

private:
    int kind() const { return int(m_contentType); }
    // A read of the hidden ids: its sequence number, then the ids, dropped
    // when a later read has already been shown.
    QCoro::Task<std::optional<QSet<QString>>> readHidden();
    void show(QList<XtCategory> categories, QSet<QString> hidden);

    ContentType m_contentType = ContentType::Live;
    bool m_started = false;
    bool m_loading = true;
    QList<XtCategory> m_categories;
    QSet<QString> m_hidden;
    quint64 m_readsStarted = 0;
    quint64 m_lastShownRead = 0;
    HiddenCategoryRowsModel m_rows;
};
