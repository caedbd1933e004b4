#include "core/bounded_wait.h"

#include <QObject>
#include <QTimer>
#include <QCoroSignal>

#include <exception>
#include <memory>

namespace {

// The meeting point of an operation and its waiter: the first of the end of
// the operation and the end of the delay counts.
class Course : public QObject
{
    Q_OBJECT

public:
    void finir(bool expire)
    {
        if (m_fini)
            return;
        m_fini = true;
        m_expire = expire;
        emit fini();
    }

    bool m_fini = false;
    bool m_expire = false;
    std::exception_ptr m_erreur;

signals:
    void fini();
};

// Parameters by value: they must outlive every suspension, and this
// coroutine may outlive its waiter.
QCoro::Task<> courir(std::shared_ptr<Course> course, std::function<QCoro::Task<>()> operation)
{
    try {
        QCoro::Task<> tache = operation();
        co_await std::move(tache);
    } catch (...) {
        if (!course->m_fini)
            course->m_erreur = std::current_exception();
    }
    course->finir(false);
}

} // namespace

QCoro::Task<> attendreAuPlus(std::function<QCoro::Task<>()> operation, std::chrono::milliseconds delai)
{
    // Deleted later: the last owner may let go from inside its own signal.
    const std::shared_ptr<Course> course(new Course, [](Course *c) { c->deleteLater(); });
    // Left to run when the delay ends first: a task dropped unfinished goes
    // on by itself.
    QCoro::Task<> enCours = courir(course, std::move(operation));
    if (!course->m_fini) {
        QTimer minuteur;
        minuteur.setSingleShot(true);
        // The delay is a minimum: a coarse timer may end it 5 % early.
        minuteur.setTimerType(Qt::PreciseTimer);
        Course *c = course.get();
        QObject::connect(&minuteur, &QTimer::timeout, c, [c] { c->finir(true); });
        minuteur.start(delai);
        co_await qCoro(c, &Course::fini);
    }
    if (course->m_expire)
        throw TimeoutException(QStringLiteral("TimeoutException après %1 ms").arg(delai.count()));
    if (course->m_erreur)
        std::rethrow_exception(course->m_erreur);
}

#include "bounded_wait.moc"
