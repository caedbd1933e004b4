// The player state's keys, focus moves, gestures and the visibility of its
// controls: the rules by which remote keys, the pointer and touch drive the
// view, apart from the course of playback in tv_player_screen_state.cpp.
#include "screens/player/tv_player_screen_state.h"

#include "player/log_categories.h"
#include "player/player_engine.h"
#include "screens/player/player_focus_nodes.h"

#include <cmath>

namespace {

// The nodes whose focus counts as use of the bars: noteFocus shows the controls for these and
// restarts the hide timer. The screen node is left out, so focus going back to it when the bars
// hide does not bring them up again.
bool isControl(const QString &node)
{
    return node == PlayerFocusNodes::list || node == PlayerFocusNodes::play || node == PlayerFocusNodes::reload
        || node == PlayerFocusNodes::tracks || node == PlayerFocusNodes::format || node == PlayerFocusNodes::guide
        || node == PlayerFocusNodes::fav || node == PlayerFocusNodes::fullscreen;
}

} // namespace

// Keys

bool TvPlayerScreenState::surTouche(int key, bool autoRepeat)
{
    // Repeats of a held key are refused for every key, so holding an arrow neither races through
    // channels nor stacks up seeks.
    if (autoRepeat || !m_setUp)
        return false;
    // These three keys come before the list and countdown test, so they still work while either is
    // open.
    switch (key) {
    case Qt::Key_Space:
        _togglePlay();
        return true;
    case Qt::Key_F11:
        _basculerPleinEcran();
        return true;
    case Qt::Key_Escape:
        goBack();
        return true;
    default:
        break;
    }
    // With the list or the countdown up, the remaining keys are reported as unhandled.
    if (m_listOpen || m_countdownVisible)
        return false;
    // Zapping by arrow needs both a live item and more than one entry in the queue; otherwise the
    // arrows serve the bars or the seek.
    const bool liveZap = isLive() && plusieurs();
    switch (key) {
    case Qt::Key_MediaTogglePlayPause:
        _togglePlay();
        return true;
    case Qt::Key_ChannelUp:
        _decaler(-1);
        return true;
    case Qt::Key_ChannelDown:
        _decaler(+1);
        return true;
    case Qt::Key_Select:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        _showAndKeep();
        requestFocus(PlayerFocusNodes::play);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (liveZap)
            _decaler(key == Qt::Key_Up ? -1 : +1);
        else
            _showAndKeep();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool left = key == Qt::Key_Left;
        // In a live queue left and right zap even while the bars are visible, so this test has to
        // precede the one for the button row.
        if (liveZap) {
            _decaler(left ? -1 : +1);
            return true;
        }
        // Visible bars claim the arrows for moving between buttons; only hidden bars let them
        // seek. The result is false when the focus is outside the row.
        if (m_controlsVisible) {
            _showAndKeep();
            return _boutonVoisin(left);
        }
        if (!isLive()) {
            _seekDelta(left ? -kSeekStep : kSeekStep);
            return true;
        }
        _showAndKeep();
        return true;
    }
    default:
        return false;
    }
}

// Opens the queue entry delta places away, wrapping at both ends; a queue of one or none is left
// alone.
void TvPlayerScreenState::_decaler(int delta)
{
    const int n = int(m_queue.size());
    if (n <= 1)
        return;
    // C++ keeps the sign in %, hence the added n: with 5 entries, index 0 and delta -1 give (-1 +
    // 5) % 5 = 4, and index 4 with +1 gives 0.
    const int i = ((m_index + delta) % n + n) % n;
    // The time stamp is set only while _ouvrir is being called, which marks that opening as a zap;
    // the reset keeps later openings from inheriting it.
    m_zapRequestedAt = m_clock->nowMs();
    _ouvrir(i);
    m_zapRequestedAt.reset();
    if (!isLive())
        _showAndKeep();
}

// The target is held between 0 and the duration: at 95 s of 100 s, a step of +10 seeks to 100.
// While the duration is 0 only the lower bound applies.
void TvPlayerScreenState::_seekDelta(double seconds)
{
    if (isLive())
        return;
    double t = m_position + seconds;
    if (t < 0)
        t = 0;
    else if (m_duration > 0 && t > m_duration)
        t = m_duration;
    m_engine->seek(t);
    _showAndKeep();
}

// The focusable buttons in row order, worked out afresh at each call because list, tracks, format
// and guide come and go. Fullscreen is a control but has no place here, so _boutonVoisin finds no
// neighbour from it.
QStringList TvPlayerScreenState::rangee() const
{
    QStringList nodes;
    if (plusieurs())
        nodes << PlayerFocusNodes::list;
    nodes << PlayerFocusNodes::play << PlayerFocusNodes::reload;
    if (m_tracksShown)
        nodes << PlayerFocusNodes::tracks;
    if (m_tv)
        nodes << PlayerFocusNodes::format;
    if (item().isLive())
        nodes << PlayerFocusNodes::guide;
    nodes << PlayerFocusNodes::fav;
    return nodes;
}

bool TvPlayerScreenState::_boutonVoisin(bool left)
{
    const QStringList nodes = rangee();
    const qsizetype at = nodes.indexOf(m_focused);
    if (at < 0)
        return false;
    // The arrow goes to the neighbour on its side of the screen: in a
    // mirrored row the one before in the row's order stands to the right.
    const bool towardsFirst = left != m_rowMirrored;
    // Left in a mirrored row gives towardsFirst = false, so the focus moves to at + 1, the button
    // drawn on the left.
    const qsizetype target = at + (towardsFirst ? -1 : 1);
    // The row does not wrap: at either end the focus stays, yet the key still counts as handled.
    if (target >= 0 && target < nodes.size())
        requestFocus(nodes.at(target));
    return true;
}

void TvPlayerScreenState::requestFocus(const QString &node)
{
    // For a run driven by keys: where the remote's focus stands.
    qCDebug(lcPlayer).noquote() << "TvPlayer: focus " + node;
    // Recorded before the signal, so a noteFocus that answers with the same node does not log it
    // twice.
    m_focused = node;
    emit focusRequested(node);
}

// Takes in a focus change that has already happened, without asking for one as requestFocus does.
// Landing on a control keeps the bars up, except before set-up or under the open list.
void TvPlayerScreenState::noteFocus(const QString &node)
{
    if (node != m_focused)
        qCDebug(lcPlayer).noquote() << "TvPlayer: focus " + node;
    m_focused = node;
    if (m_setUp && !m_listOpen && isControl(node))
        _showAndKeep();
}

// Controls visibility

void TvPlayerScreenState::setControlsVisible(bool visible)
{
    if (m_controlsVisible == visible)
        return;
    m_controlsVisible = visible;
    qCDebug(lcPlayer).noquote() << (visible ? "TvPlayer: controls shown" : "TvPlayer: controls hidden");
    emit controlsChanged();
}

// Restarts the countdown to hiding, so at most one hide timer is pending. The id is cleared before
// _masquer runs, since 0 stands for no timer.
void TvPlayerScreenState::_scheduleHide()
{
    m_clock->stop(m_hideTimer);
    m_hideTimer = m_clock->start(kHideMs, false, [this] {
        m_hideTimer = 0;
        _masquer();
    });
}

void TvPlayerScreenState::_masquer()
{
    // The bars stay up during a volume drag; volumeAdjusted starts a new timer once it ends.
    if (m_volumeDragging)
        return;
    setControlsVisible(false);
    // Focus returns to the screen only when no list, countdown, overlay or guide is there to hold
    // it.
    if (!m_listOpen && !m_countdownVisible && !m_overlayAbove && !m_guideOpen)
        requestFocus(PlayerFocusNodes::screen);
}

void TvPlayerScreenState::_showAndKeep()
{
    // The open list panel covers the bars' start and is the control in use:
    // bars shown under it would read through it, and a click aimed at them
    // would land on a row.
    if (m_listOpen)
        return;
    // Read before setControlsVisible changes it: the focus jumps to Play only when the bars were
    // hidden, so a button already in use keeps it.
    const bool wasHidden = !m_controlsVisible;
    setControlsVisible(true);
    _scheduleHide();
    if (wasHidden && !m_listOpen && m_focused == PlayerFocusNodes::screen)
        requestFocus(PlayerFocusNodes::play);
}

void TvPlayerScreenState::_basculerControles()
{
    if (m_controlsVisible) {
        m_clock->stop(m_hideTimer);
        m_hideTimer = 0;
        _masquer();
    } else {
        _showAndKeep();
    }
}

void TvPlayerScreenState::mouseMoved()
{
    if (m_listOpen)
        return;
    if (m_controlsVisible)
        _scheduleHide();
    else
        _showAndKeep();
}

void TvPlayerScreenState::tapVideo()
{
    if (m_listOpen)
        _fermerListe();
    else
        _basculerControles();
}

void TvPlayerScreenState::swipeStarted(double windowY, double windowHeight)
{
    m_swipeIgnored = windowY > windowHeight - kSwipeBottomMargin || windowY < kSwipeTopMargin;
}

void TvPlayerScreenState::swipeEnded(double velocityY)
{
    if (m_swipeIgnored || !isLive() || !plusieurs() || m_listOpen)
        return;
    // Window y grows downwards, so a fast downward swipe opens the previous entry and an upward
    // one the next. Slower movements do nothing.
    if (std::abs(velocityY) >= kSwipeVelocity)
        _decaler(velocityY >= 0 ? -1 : +1);
}

void TvPlayerScreenState::volumeDragStart()
{
    m_volumeDragging = true;
    m_clock->stop(m_hideTimer);
    m_hideTimer = 0;
}

void TvPlayerScreenState::volumeAdjusted()
{
    m_volumeDragging = false;
    _scheduleHide();
}

void TvPlayerScreenState::sliderDragStart()
{
    m_sliderDragging = true;
    m_clock->stop(m_hideTimer);
    m_hideTimer = 0;
}

// Moves only the shown position; the engine seeks on release, in sliderDragEnd. The value is cut
// to whole milliseconds: 12345.7 becomes 12.345 s.
void TvPlayerScreenState::sliderMoved(double milliseconds)
{
    m_position = std::floor(milliseconds) / 1000;
    emit positionChanged();
}

void TvPlayerScreenState::sliderDragEnd(double milliseconds)
{
    m_sliderDragging = false;
    m_engine->seek(milliseconds / 1000);
    _scheduleHide();
}
