/*
 * Supplies the apps page with its fixed texts and its rows, both in French until `english` is set.
 * The two objects hold separate language flags, so a view has to set both. The rows are derived on
 * each read from a list fixed at construction, the language and the id of the running application.
 * A change to either of the last two is announced with only the roles that depend on it, and a
 * press goes through the same decision as the displayed control.
 */
#include "widgets/tv/apps_page_state.h"

#include "widgets/tv/store_opener.h"

namespace {

QString pick(bool english, const char *en, const char *fr)
{
    // The literals hold accented letters, so they are decoded as UTF-8.
    return QString::fromUtf8(english ? en : fr);
}

} // namespace

AppsPageTexts::AppsPageTexts(QObject *parent)
    : QObject(parent)
{
}

void AppsPageTexts::setEnglish(bool english)
{
    if (english == m_english)
        return;
    m_english = english;
    // Every text property notifies through this one signal, so a single emit makes bindings read
    // all of them again.
    emit englishChanged();
}

QString AppsPageTexts::tooltip() const
{
    return pick(m_english, "All ZUVEX apps", "Tous les logiciels ZUVEX");
}

QString AppsPageTexts::title() const
{
    return pick(m_english, "Our apps", "Nos applications");
}

QString AppsPageTexts::subtitle() const
{
    return pick(m_english, "The ZUVEX suite for Windows, free on the Microsoft Store",
                "La suite ZUVEX pour Windows, gratuite sur le Microsoft Store");
}

QString AppsPageTexts::close() const
{
    return pick(m_english, "Close", "Fermer");
}

QString AppsPageTexts::buttonPicture() const
{
    return m_english ? QStringLiteral("assets/apps/button_en.png") : QStringLiteral("assets/apps/button.png");
}

AppsListModel::AppsListModel(QObject *parent)
    : AppsListModel(StoreLinks::suite(), parent)
{
}

AppsListModel::AppsListModel(QList<ZuvexApp> apps, QObject *parent)
    : QAbstractListModel(parent)
    , m_apps(std::move(apps))
{
}

int AppsListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_apps.size());
}

QVariant AppsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_apps.size())
        return {};
    const ZuvexApp &app = m_apps.at(index.row());
    switch (role) {
    case AppIdRole:
        return app.id;
    case NameRole:
        return m_english ? app.nameEn : app.nameFr;
    case DescriptionRole:
        return m_english ? app.descEn : app.descFr;
    case IconRole:
        return QStringLiteral("assets/apps/%1.png").arg(app.id);
    case ActionRole:
        return int(actionFor(app, m_currentId));
    case ActionLabelRole:
        return actionLabel(actionFor(app, m_currentId), m_english);
    case ProductIdRole:
        return app.storeProductId;
    default:
        return {};
    }
}

QHash<int, QByteArray> AppsListModel::roleNames() const
{
    return {{AppIdRole, "appId"},         {NameRole, "name"},
            {DescriptionRole, "description"}, {IconRole, "icon"},
            {ActionRole, "action"},       {ActionLabelRole, "actionLabel"},
            {ProductIdRole, "productId"}};
}

void AppsListModel::setEnglish(bool english)
{
    if (english == m_english)
        return;
    m_english = english;
    emit englishChanged();
    // An empty list has no first or last index to name in the signal.
    if (!m_apps.isEmpty())
        emit dataChanged(index(0), index(int(m_apps.size()) - 1), {NameRole, DescriptionRole, ActionLabelRole});
}

void AppsListModel::setCurrentId(const QString &currentId)
{
    if (currentId == m_currentId)
        return;
    m_currentId = currentId;
    emit currentIdChanged();
    // The old and the new current application may both change control, so the whole range is
    // announced rather than two looked-up rows.
    if (!m_apps.isEmpty())
        emit dataChanged(index(0), index(int(m_apps.size()) - 1), {ActionRole, ActionLabelRole});
}

// The order of the tests matters: the running application reads Installed even when it has a
// product id. With `currentId` "iptv", the entry "iptv" gives Installed, another entry with a
// product id gives Download, and one without gives ComingSoon.
AppsListModel::Action AppsListModel::actionFor(const ZuvexApp &app, const QString &currentId)
{
    if (app.id == currentId)
        return Action::Installed;
    if (!app.storeProductId.isEmpty())
        return Action::Download;
    return Action::ComingSoon;
}

QString AppsListModel::actionLabel(Action action, bool english)
{
    switch (action) {
    case Action::Installed:
        return pick(english, "Installed", "Installé");
    case Action::Download:
        return pick(english, "Download", "Télécharger");
    case Action::ComingSoon:
        break;
    }
    return pick(english, "Coming soon", "Bientôt");
}

bool AppsListModel::press(int row) const
{
    if (row < 0 || row >= m_apps.size())
        return false;
    const ZuvexApp &app = m_apps.at(row);
    // Decided again here rather than taken from the view, so a row without a product id never
    // reaches the store opener.
    if (actionFor(app, m_currentId) != Action::Download)
        return false;
    return openStorePage(app.storeProductId);
}
