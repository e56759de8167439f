#include "script/KeySender.h"

#include "platform/KeyInjector.h"
#include "script/KeyPlan.h"

#include <QEventLoop>
#include <QTimer>

namespace script {

namespace {

// False when the wait was cut short: the program is quitting, which ends every event loop.
bool waitHundredths(int hundredths)
{
    QEventLoop loop;
    bool waited = false;
    QTimer::singleShot(hundredths * 10, &loop, [&] {
        waited = true;
        loop.quit();
    });
    loop.exec();
    return waited;
}

} // namespace

QString SendScriptKeys(const QString &keys, platform::KeyInjector &injector, int delayHundredths,
                       int burst, const KeyFeedback &feedback, const std::function<bool()> &stopped)
{
    QString leftOut;
    const std::vector<KeyStep> steps = planKeys(keys, burst);
    for (const KeyStep &step : steps) {
        if (stopped && stopped())
            return leftOut;
        switch (step.kind) {
        case KeyStep::Pause:
            if (feedback.roundStarted)
                feedback.roundStarted();
            // Every round waits, also one that would end after midnight.
            if (!waitHundredths(delayHundredths))
                return leftOut;
            break;
        case KeyStep::Text:
            leftOut += injector.pressText(step.text);
            break;
        case KeyStep::Key:
            injector.pressKey(step.code);
            break;
        }
    }
    if (!steps.empty() && feedback.finished)
        feedback.finished();
    return leftOut;
}

} // namespace script
