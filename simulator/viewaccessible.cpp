/*
 * Presents the painted items of a view to Qt's accessibility as child interfaces, although no
 * widget stands behind them. ViewFactory wraps each widget that is also a CBrontiumView in a
 * CViewAccessible, which makes one CViewItemAccessible per item index when a child is first asked
 * for. Children are numbered with the painted items first and the widget's own children after
 * them, and child, indexOfChild and childCount must agree on that order. Items hold only their
 * index and a reference to the parent, so the parent deletes them when it goes.
 */
#include "simulator/viewaccessible.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <vector>

#include "simulator/brontiumview.h"

namespace {

class CViewAccessible;

// One item of a view; it asks the view for its text each time, so it always tells what the view shows.
class CViewItemAccessible : public QAccessibleInterface {
public:
    CViewItemAccessible(CViewAccessible& parent, int index) : m_parent(parent), m_index(index) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return Item().role; }
    QAccessible::State state() const override;

private:
    CAccessibleItem Item() const;

    CViewAccessible& m_parent;
    int m_index;
};

class CViewAccessible : public QAccessibleWidget {
public:
    CViewAccessible(QWidget* widget, CBrontiumView& view) : QAccessibleWidget(widget), m_view(view) {}
    ~CViewAccessible() override {
        // Registering an item handed it to Qt's registry, so it is deleted by id here. Left
        // behind, it would keep a reference to a parent that no longer exists.
        for (QAccessible::Id id : m_itemIds) QAccessible::deleteAccessibleInterface(id);
    }

    const CBrontiumView& View() const { return m_view; }
    QWidget* Widget() const { return widget(); }
    int ItemCount() const { return m_view.AccessibleItemCount(); }

    int childCount() const override { return ItemCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        const int items = ItemCount();
        if (index < 0) return nullptr;
        // With 10 painted items, index 12 is the widget's own child 2.
        if (index >= items) return QAccessibleWidget::child(index - items);
        // Made once per index and kept in Qt's registry, so a reader gets the same item each time.
        while (int(m_itemIds.size()) <= index) {
            // The new item's index is the current size of m_itemIds, so position and index stay
            // equal even when a later child is asked for first: child(2) on an empty list makes
            // items 0, 1 and 2. The const_cast is needed because child is const while an item
            // hands out its parent as a non-const interface.
            auto* item = new CViewItemAccessible(const_cast<CViewAccessible&>(*this), int(m_itemIds.size()));
            m_itemIds.push_back(QAccessible::registerAccessibleInterface(item));
        }
        return QAccessible::accessibleInterface(m_itemIds[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only items already made can match, as nobody can hold an interface to another. The
        // second bound leaves out items whose index lies past the end since the view's list became
        // shorter.
        for (int i = 0; i < int(m_itemIds.size()) && i < ItemCount(); ++i) {
            if (QAccessible::accessibleInterface(m_itemIds[i]) == child) return i;
        }
        // The widget numbers its own children from 0, so a match is moved up past the painted
        // items; -1 has to stay -1.
        const int own = QAccessibleWidget::indexOfChild(child);
        return own < 0 ? -1 : own + ItemCount();
    }
    QAccessibleInterface* focusChild() const override {
        const int focus = m_view.AccessibleFocusItem();
        // A focus index outside the current items, such as a negative one, falls back to the
        // widget's own focus child.
        return focus >= 0 && focus < ItemCount() ? child(focus) : QAccessibleWidget::focusChild();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Accessibility passes screen coordinates, while item rectangles are in widget
        // coordinates. Where rectangles overlap, the lowest index wins.
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < ItemCount(); ++i) {
            if (m_view.AccessibleItem(i).rect.contains(at)) return child(i);
        }
        return QAccessibleWidget::childAt(x, y);
    }
    QString text(QAccessible::Text t) const override {
        QString text = QAccessibleWidget::text(t);
        // A view without a name of its own goes by the title of the widget around it.
        if (t == QAccessible::Name && text.isEmpty() && widget()->parentWidget())
            text = widget()->parentWidget()->windowTitle();
        // The value of the view is its focused item's, as "name: value".
        const int focus = m_view.AccessibleFocusItem();
        if (t == QAccessible::Value && focus >= 0 && focus < ItemCount()) {
            const CAccessibleItem item = m_view.AccessibleItem(focus);
            text = item.value.isEmpty() ? item.name : item.name + QStringLiteral(": ") + item.value;
        }
        return text;
    }

private:
    CBrontiumView& m_view;
    // Registry ids by item index. The list grows in child, hence mutable, and doesn't shrink when
    // the view has fewer items; isValid covers the surplus ones.
    mutable std::vector<QAccessible::Id> m_itemIds;
};

bool CViewItemAccessible::isValid() const {
    // An item can outlast its place in the view: after a drop from 10 items to 4, items 4 to 9 are
    // invalid until the list grows again.
    return m_parent.isValid() && m_index < m_parent.ItemCount();
}

QWindow* CViewItemAccessible::window() const {
    return m_parent.window();
}

QAccessibleInterface* CViewItemAccessible::parent() const {
    return &m_parent;
}

CAccessibleItem CViewItemAccessible::Item() const {
    // An invalid item reads as an empty one, so the view is never asked for an index past its end.
    return isValid() ? m_parent.View().AccessibleItem(m_index) : CAccessibleItem();
}

QString CViewItemAccessible::text(QAccessible::Text t) const {
    const CAccessibleItem item = Item();
    switch (t) {
        case QAccessible::Name:
            return item.name;
        case QAccessible::Value:
            return item.value;
        default:
            return QString();
    }
}

QRect CViewItemAccessible::rect() const {
    const QRect local = Item().rect;
    // A null rectangle stays null; mapped, it would gain a position on the screen.
    if (local.isNull()) return QRect();
    return QRect(m_parent.Widget()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State CViewItemAccessible::state() const {
    const CAccessibleItem item = Item();
    QAccessible::State state;
    // A view that reports no focus item (a negative index) has no focusable items at all.
    state.focusable = m_parent.View().AccessibleFocusItem() >= 0;
    state.focused = m_parent.Widget()->hasFocus() && m_parent.View().AccessibleFocusItem() == m_index;
    state.checkable = item.checkable;
    state.checked = item.checked;
    state.readOnly = true;
    // Covers items without a rectangle, including invalid ones, and items scrolled wholly out of
    // the widget.
    state.invisible = item.rect.isNull() || !m_parent.Widget()->rect().intersects(item.rect);
    return state;
}

QAccessibleInterface* ViewFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Both casts give null for an object of another kind, and returning null tells Qt that this
    // factory doesn't handle it.
    auto* view = dynamic_cast<CBrontiumView*>(widget);
    return view ? new CViewAccessible(widget, *view) : nullptr;
}

}  // namespace

void InstallViewAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(ViewFactory);
}

void NotifyAccessibleFocus(QWidget* view, int index) {
    // With no assistive technology listening, the event would be wasted work.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(view, QAccessible::Focus);
    // The index can be used as the child number unchanged because painted items come before the
    // widget's own children.
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}
