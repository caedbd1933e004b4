#include "widgets/common/message_bar_state.h"

MessageBarState::MessageBarState(QObject *parent)
    : QObject(parent)
{
    m_minuteur.setSingleShot(true);
    connect(&m_minuteur, &QTimer::timeout, this, &MessageBarState::fermer);
}

QString MessageBarState::texteAffiche() const
{
    return m_courant ? m_courant->texte : QString();
}

QString MessageBarState::actionAffichee() const
{
    return m_courant ? m_courant->action : QString();
}

QString MessageBarState::tonAffiche() const
{
    return m_courant ? m_courant->ton : QString();
}

void MessageBarState::setDureeMs(int ms)
{
    if (ms == m_dureeMs)
        return;
    m_dureeMs = ms;
    emit dureeMsChanged();
}

MessageBarState::Barre MessageBarState::nouvelle(const QString &texte, const QVariantMap &options)
{
    Barre barre;
    barre.id = m_prochainId++;
    barre.texte = texte;
    const QString ton = options.value(QStringLiteral("ton")).toString();
    barre.ton = ton == QLatin1String("erreur") ? ton : QStringLiteral("neutre");
    barre.action = options.value(QStringLiteral("action")).toString();
    barre.persistant = options.value(QStringLiteral("persistant")).toBool();
    return barre;
}

int MessageBarState::montrer(const QString &texte, const QVariantMap &options)
{
    Barre barre = nouvelle(texte, options);
    const int id = barre.id;
    if (!m_courant) {
        afficher(std::move(barre));
    } else {
        m_file.push_back(std::move(barre));
        emit enAttenteChanged();
    }
    return id;
}

int MessageBarState::remplacer(const QString &texte, const QVariantMap &options)
{
    Barre barre = nouvelle(texte, options);
    const int id = barre.id;
    afficher(std::move(barre));
    return id;
}

void MessageBarState::fermer()
{
    if (!m_courant)
        return;
    m_minuteur.stop();
    m_courant.reset();
    suivante();
}

void MessageBarState::declencherAction()
{
    if (!m_courant || m_courant->action.isEmpty())
        return;
    const int id = m_courant->id;
    // Closed first: the action may well show a bar of its own.
    fermer();
    emit actionDeclenchee(id);
}

void MessageBarState::afficher(Barre barre)
{
    m_minuteur.stop();
    const bool persistant = barre.persistant;
    m_courant = std::move(barre);
    if (!persistant)
        m_minuteur.start(m_dureeMs);
    emit courantChanged();
}

void MessageBarState::suivante()
{
    if (m_file.empty()) {
        emit courantChanged();
        return;
    }
    Barre barre = std::move(m_file.front());
    m_file.pop_front();
    emit enAttenteChanged();
    afficher(std::move(barre));
}
