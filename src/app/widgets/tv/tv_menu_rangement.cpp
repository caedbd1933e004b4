/*
 * Holds what the arrange menu shows and decides which entry takes the focus first and which key
 * events are dropped.
 */
#include "widgets/tv/tv_menu_rangement.h"

#include "frame/focus_key_machine.h"

// The match is exact and case-sensitive; any other name, the empty one included, gives no action.
std::optional<ActionRangement> arrangeActionNamed(QStringView name)
{
    if (name == u"monter")
        return ActionRangement::monter;
    if (name == u"descendre")
        return ActionRangement::descendre;
    if (name == u"retirer")
        return ActionRangement::retirer;
    return std::nullopt;
}

TvMenuRangementState::TvMenuRangementState(QObject *parent)
    : QObject(parent)
{
}

void TvMenuRangementState::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

void TvMenuRangementState::setMayMoveUp(bool may)
{
    if (m_mayMoveUp == may)
        return;
    m_mayMoveUp = may;
    emit changed();
}

void TvMenuRangementState::setMayMoveDown(bool may)
{
    if (m_mayMoveDown == may)
        return;
    m_mayMoveDown = may;
    emit changed();
}

void TvMenuRangementState::setSorted(bool sorted)
{
    if (m_sorted == sorted)
        return;
    m_sorted = sorted;
    emit changed();
}

// Takes the first usable entry in menu order. The last one needs no test, so there is always an
// entry to focus.
QString TvMenuRangementState::autofocusEntry() const
{
    if (upEnabled())
        return QStringLiteral("monter");
    if (downEnabled())
        return QStringLiteral("descendre");
    return QStringLiteral("retirer");
}

bool TvMenuRangementState::swallowsKey(int key, bool autoRepeat)
{
    // Only the repeats of a held OK key are dropped; its first press and other keys pass.
    return autoRepeat && FocusKeyMachine::isOk(key);
}
