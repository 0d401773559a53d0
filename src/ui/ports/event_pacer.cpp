/*
 * Due lets one call through per interval, for example at 1000 and 1050 ms but not 1030. Pump
 * measures time itself and processes all pending events.
 */
#include "ui/ports/event_pacer.h"
#include <QCoreApplication>

bool TEventPacer::Due(qint64 nowMs) {
    if (started_ && nowMs - last_ < interval_)
        return false;
    started_ = true;
    last_ = nowMs;
    return true;
}

bool TEventPacer::Pump() {
    if (!clock_.isValid())
        clock_.start();
    if (!Due(clock_.elapsed()))
        return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}
