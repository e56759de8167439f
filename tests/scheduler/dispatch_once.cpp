// Started by the crash tests: runs the scheduler's due check once over a data folder, as the
// program would on a tick, performing at most one task. With a number N it kills itself with
// SIGKILL after the N-th write of the occurrence, inside its transaction.
#include "DispatchRig.h"
#include "RecordingSoundPlayer.h"
#include "ScriptedPresenter.h"
#include "scheduler/Dispatcher.h"
#include "scheduler/Launcher.h"
#include "store/Clock.h"
#include "store/OpenTable.h"
#include "store/RecordContext.h"
#include "store/Settings.h"
#include "store/Store.h"
#include "store/UnitOfWork.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const int killAfter = argc > 2 ? std::atoi(argv[2]) : 0;
    int writes = 0;
    store::UnitOfWork::setAfterWriteHook([&] {
        if (++writes == killAfter)
            std::raise(SIGKILL);
    });
    ScriptedPresenter messages;
    store::Store st(QString::fromLocal8Bit(argv[1]), messages);
    store::RecordContext ctx(st);
    for (store::TableId id : {store::TableId::Schedule, store::TableId::Holidays,
                              store::TableId::Scripting, store::TableId::Link}) {
        if (!store::OpenTable(ctx, id))
            return 3;
    }
    const store::SystemClock clock;
    RecordingSoundPlayer sound;
    RecordingReminders reminders;
    scheduler::Launcher launcher(messages);
    scheduler::Dispatcher dispatcher(
        {ctx, store::settings(), clock, sound, launcher, reminders, nullptr, nullptr, nullptr});
    bool dispatched = false;
    dispatcher.dueCheck(&dispatched);
    return dispatched ? 0 : 1;
}
