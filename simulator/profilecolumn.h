// The count column that the disassembly and Source windows show while profiling: a line's executions
// and its cycles as a share of all counted, right-aligned, beside a heat bar from cold to hot.
//   CProfileColumn column(machine);   // the totals, taken once per paint
//   column.Paint(painter, QRect(x, y, CProfileColumn::Width(metrics), h), executions, cycles);
#pragma once

#include <QRect>
#include <cstdint>

class QFontMetrics;
class QPainter;
class clSimulator;

class CProfileColumn {
public:
    // Characters of text the column holds, and the heat bar's width in pixels.
    static constexpr int kChars = 17;
    static constexpr int kBarWidth = 5;

    explicit CProfileColumn(const clSimulator& sim);
    // With the hottest count the heat bar compares a line with, when it is not the hottest address's.
    CProfileColumn(int64_t totalCycles, int64_t hottestCycles);

    static int Width(const QFontMetrics& metrics);
    // The column's text for a line: empty for a line never executed.
    QString Text(int64_t executions, int64_t cycles) const;
    void Paint(QPainter& painter, const QRect& rect, int64_t executions, int64_t cycles) const;

private:
    int64_t m_totalCycles = 0;
    int64_t m_hottestCycles = 0;
};
