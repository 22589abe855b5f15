/*
 * Builds the status text by testing the run's state in a fixed order: running, then ended, then
 * neither, which gives an empty text. In a live run, going back wins over a set speed, and a set
 * speed over the measured rate.
 */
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
        if (status.stepsPerSecond > 0)
            return QStringLiteral("Running at %1 steps/s").arg(status.stepsPerSecond);
        // Only a negative rate means that nothing is measured yet; a rate of 0 is shown as a
        // number.
        if (status.rate < 0) return QStringLiteral("Running");
        // Rounding comes before grouping, so 1234.6 shows as 1,235.
        return QStringLiteral("Running: %1 instructions/s").arg(Grouped(std::llround(status.rate)));
    }
    if (!status.ended) return QString();
    const QString cause = QString::fromStdString(DesktopStopText(status.reason));
    if (status.back) {
        // The count holds undone steps here: 1 gives "1 step", 1234 gives "1,234 steps".
        const QString steps = QStringLiteral("%1 %2").arg(
            Grouped(status.instructions),
            status.instructions == 1 ? QStringLiteral("step") : QStringLiteral("steps"));
        switch (status.reason.m_kind) {
            case clStopKind::None:
                return QStringLiteral("Went back ") + steps;
            // A run back's step limit is the oldest step the history keeps.
            case clStopKind::StepLimit:
                return QStringLiteral("Reached the start of the history after going back ") + steps;
            default:
                return cause + QStringLiteral(" after going back ") + steps;
        }
    }
    const QString instructions = QStringLiteral("%1 %2").arg(
        Grouped(status.instructions),
        status.instructions == 1 ? QStringLiteral("instruction") : QStringLiteral("instructions"));
    // None has no cause to name, so the text opens with a neutral "Stopped".
    if (status.reason.m_kind == clStopKind::None) return QStringLiteral("Stopped after ") + instructions;
    return cause + QStringLiteral(" after ") + instructions;
}
