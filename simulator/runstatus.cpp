#include "simulator/runstatus.h"

#include <QLocale>
#include <cmath>

namespace {

// Digits in groups of three, the same whatever the user's locale.
QString Grouped(long long value) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value);
}

}  // namespace

QString RunStatusText(const CRunStatus& status) {
    if (status.running) {
        if (status.back) return QStringLiteral("Running back");
        if (status.rate < 0) return QStringLiteral("Running");
        return QStringLiteral("Running: %1 instructions/s").arg(Grouped(std::llround(status.rate)));
    }
    if (!status.ended) return QString();
    if (status.back)
        return QStringLiteral("Went back %1 %2")
            .arg(Grouped(status.instructions),
                 status.instructions == 1 ? QStringLiteral("step") : QStringLiteral("steps"));
    return QStringLiteral("Stopped after %1 %2")
        .arg(Grouped(status.instructions),
             status.instructions == 1 ? QStringLiteral("instruction") : QStringLiteral("instructions"));
}
