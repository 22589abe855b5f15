// What screen readers and other assistive technology read of the painted views: each view lists its items
// (CBrontiumView::AccessibleItemCount and AccessibleItem: a register, a flag, a switch, a trace line...)
// and the factory installed once at start-up gives every view an accessible interface whose children are
// those items, followed by the view's own child widgets (scroll bars).
//   InstallViewAccessibility();
//   QAccessible::queryAccessibleInterface(registersView)->child(0)->text(QAccessible::Value);
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

class QWidget;

struct CAccessibleItem {
    QString name;
    QString value;
    // Where the item is drawn, in the coordinates of the view's widget.
    QRect rect;
    QAccessible::Role role = QAccessible::StaticText;
    bool checkable = false;
    bool checked = false;
};

// Installs the factory (once; further calls do nothing).
void InstallViewAccessibility();

// Tells assistive technology that item index of the view widget now has the keyboard focus.
void NotifyAccessibleFocus(QWidget* view, int index);
