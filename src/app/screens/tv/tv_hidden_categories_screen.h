#pragma once

#include "models/iptv_models.h"
#include "utils/search_utils.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

#include <array>

// The rows of the active tab: one category each, in the catalogue's order,
// visible unless its id is in the hidden set.
class HiddenCategoryRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { NameRole = Qt::UserRole + 1, CategoryIdRole, ShownRole };

    explicit HiddenCategoryRowsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<XtCategory> &categories, const QSet<QString> &hidden);
    // As reset, but when the categories are the same ones only the rows
    // whose visibility changed are redrawn, so the list keeps its delegates
    // and its focus.
    void update(const QList<XtCategory> &categories, const QSet<QString> &hidden);
    // The rows of `categoryId` show `shown`.
    void setShown(const QString &categoryId, bool shown);
    const QList<XtCategory> &categories() const { return m_categories; }

private:
    QList<XtCategory> m_categories;
    QSet<QString> m_hidden;
};

// The calls of one kind of category (0 live, 1 films, any other series):
// its categories as the catalogue holder serves them (memory, cache, then
// the provider), its stored hidden ids, and the toggle of one id. Errors
// reach the caller.
QCoro::Task<SharedList<XtCategory>> loadCategoriesOfKind(int kind);
QCoro::Task<QSet<QString>> hiddenIdsOfKind(int kind);
QCoro::Task<> toggleHiddenOfKind(int kind, QString categoryId);

// The hidden-categories page: the live, film and series categories of the
// catalogue behind three tabs, each row a visibility switch. The six reads
// start together; a toggle waits for the service, then mirrors the change
// locally without reading again.
class TvHiddenCategoriesScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The sizes of the stored hidden sets, live, films, series.
    Q_PROPERTY(QVariantList counts READ counts NOTIFY countsChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY tabIndexChanged)
    // A new identity per tab, so each tab's list starts from its top.
    Q_PROPERTY(QString listKey READ listKey NOTIFY tabIndexChanged)
    Q_PROPERTY(HiddenCategoryRowsModel *rows READ rows CONSTANT)

public:
    explicit TvHiddenCategoriesScreenState(QObject *parent = nullptr);

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    bool loading() const { return m_loading; }
    QVariantList counts() const;
    QColor accent() const;
    QString listKey() const { return QStringLiteral("tab_") + QString::number(m_tabIndex); }
    HiddenCategoryRowsModel *rows() { return &m_rows; }
    // The bundle of a tab index: 0 live, 1 films, any other series.
    static int bundle(int tabIndex) { return tabIndex == 0 || tabIndex == 1 ? tabIndex : 2; }
    static QColor accentOf(int tabIndex);

    Q_INVOKABLE void start();
    // OK on row `row` of the active tab.
    Q_INVOKABLE void toggle(int row);

    QCoro::Task<> _loadAll();
    // The service's toggle of the tab's kind, then the local mirror.
    QCoro::Task<> _toggle(int tabIndex, QString categoryId);

signals:
    void tabIndexChanged();
    void loadingChanged();
    void countsChanged();

private:
    void showTab();

    int m_tabIndex = 0;
    bool m_loading = true;
    bool m_started = false;
    std::array<QList<XtCategory>, 3> m_categories;
    std::array<QSet<QString>, 3> m_hidden;
    HiddenCategoryRowsModel m_rows;
};
