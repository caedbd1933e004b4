#pragma once

#include <QCoroTask>

// Lets a task that has been started run on by itself, with nobody awaiting
// it. A QCoro task starts running when it is called and its coroutine lives
// on after its Task object is gone, so dropping that object stops nothing;
// the outcome is dropped instead. Used where no caller needs the result: a
// refresh or a synchronisation kicked off after a change, a load that fills
// a cache. Such a task catches and logs its own failures, since an exception
// that escapes it reaches nobody.
template<typename T>
void runDetached(QCoro::Task<T> task)
{
    Q_UNUSED(task);
}
