/*
 * Turns a line's execution and cycle counts into a short text and a heat bar. Both constructors
 * supply two reference values: the total is the divisor for the share in Text, the hottest count
 * the scale for the bar in Paint.
 */
#include "simulator/profilecolumn.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "simulator/heatcolours.h"
#include "simulator/machine/cl_simulator.h"

CProfileColumn::CProfileColumn(const clSimulator& sim) {
    const int64_t* cycles = sim.Profile().m_cycles;
    for (int address = 0; address < clSimulator::kMemorySize; ++address) {
        m_totalCycles += cycles[address];
        m_hottestCycles = std::max(m_hottestCycles, cycles[address]);
    }
}

CProfileColumn::CProfileColumn(int64_t totalCycles, int64_t hottestCycles)
    : m_totalCycles(totalCycles), m_hottestCycles(hottestCycles) {}

int CProfileColumn::Width(const QFontMetrics& metrics) {
    return kBarWidth + 2 + metrics.horizontalAdvance(QLatin1Char('9')) * kChars;
}

QString CProfileColumn::Text(int64_t executions, int64_t cycles) const {
    // A line with nothing counted gets no text, and Paint then leaves out the bar too.
    if (executions == 0 && cycles == 0) return {};
    // The test avoids dividing by zero. With 250 of 1000 cycles the share is 25.0, padded to five
    // characters so that the percentages line up.
    const double share = m_totalCycles > 0 ? 100.0 * static_cast<double>(cycles) / m_totalCycles : 0.0;
    return QStringLiteral("%1 %2%").arg(executions).arg(share, 5, 'f', 1);
}

void CProfileColumn::Paint(QPainter& painter, const QRect& rect, int64_t executions, int64_t cycles) const {
    const QString text = Text(executions, cycles);
    if (text.isEmpty()) return;
    painter.fillRect(QRect(rect.left(), rect.top(), kBarWidth, rect.height()),
                     CHeatColours::Bar(CHeatColours::Heat(cycles, m_hottestCycles)));
    painter.save();
    painter.setPen(Qt::darkGray);
    painter.drawText(rect.adjusted(kBarWidth + 2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    painter.restore();
}
