// The views' tooltips: a view answers a QEvent::ToolTip with the text for the point under the mouse.
//   if (event->type() == QEvent::ToolTip) {
//       auto* help = static_cast<QHelpEvent*>(event);
//       return ShowViewToolTip(*help, viewport(), ToolTipAt(help->pos()));
//   }
#pragma once

class QHelpEvent;
class QString;
class QWidget;

// Shows text at the help event's place over widget, or hides the tooltip when text is empty; true (the
// event is handled) either way.
bool ShowViewToolTip(const QHelpEvent& help, QWidget* widget, const QString& text);
