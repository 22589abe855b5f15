// Dialog units, the measure of the program's dialog layouts, in pixels of the dialog's own font: a
// horizontal unit is a quarter of the font's average character width, a vertical unit an eighth of its
// line height. Margins, gaps and least sizes given in them grow with the font the system gives.
//   layout->addSpacing(DialogUnitsY(*this, 31));
#pragma once

class QWidget;

int DialogUnitsX(const QWidget& dialog, int units);
int DialogUnitsY(const QWidget& dialog, int units);
