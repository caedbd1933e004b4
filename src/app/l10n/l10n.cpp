#include "l10n/l10n.h"

#include <QJSEngine>

L10n::L10n()
    : m_catalogue(lookupAppLocalizations(u"fr"))
{
}

L10n *L10n::instance()
{
    static L10n holder;
    return &holder;
}

L10n *L10n::create(QQmlEngine *, QJSEngine *)
{
    L10n *self = instance();
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}

void L10n::setCatalogue(std::shared_ptr<const AppLocalizations> catalogue)
{
    if (!catalogue || catalogue == m_catalogue)
        return;
    // A new catalogue of the same language holds the same texts: nothing that
    // is shown changes, so bindings are left alone.
    const bool languageChanged = catalogue->localeName() != m_catalogue->localeName();
    m_catalogue = std::move(catalogue);
    if (languageChanged)
        emit catalogueChanged();
}

void L10n::resetForTests()
{
    instance()->setCatalogue(lookupAppLocalizations(u"fr"));
}

QString L10n::message(const QString &key, const QVariantList &args) const
{
    return m_catalogue->message(key, args);
}
