#include "simulator/aboutdlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "simulator/appicon.h"
#include "simulator/dialogunits.h"

const char* const CAboutDlg::kWebAddress = "https://brontium.example.org/";

namespace {

QLabel* Text(const char* text, Qt::Alignment align, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

}  // namespace

// The icon top left, the name centred beside it, two lines of text and the web address under it, OK
// centred at the bottom, placed by a layout so every text gets the room its font needs; the box is never
// smaller than 235 x 121 dialog units.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Brontium"));
    auto x = [this](int units) { return DialogUnitsX(*this, units); };
    auto y = [this](int units) { return DialogUnitsY(*this, units); };

    auto* icon = new QLabel(this);
    const QSize iconSize(x(20), y(20));
    icon->setFixedSize(iconSize);
    icon->setPixmap(BrontiumIcon().pixmap(iconSize, devicePixelRatioF()));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setMinimumSize(x(50), y(16));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(x(7), y(7), x(7), y(7));
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(Text("Brontium Simulator : May 2016", Qt::AlignHCenter, this), 1, 1);
    grid->setRowMinimumHeight(0, y(8));
    grid->setRowMinimumHeight(2, y(12));
    grid->addWidget(Text("This is a simulator environment for the Brontium.", Qt::AlignLeft, this), 3, 1);
    grid->addWidget(Text("A description may be found at:", Qt::AlignLeft, this), 4, 1);
    grid->setRowMinimumHeight(5, y(8));
    grid->addWidget(Text(kWebAddress, Qt::AlignHCenter, this), 6, 1);
    grid->setRowMinimumHeight(7, y(18));
    grid->addWidget(ok, 8, 0, 1, 2, Qt::AlignHCenter);
    // The box's least width, less the margins and the column taken by the icon.
    grid->setColumnMinimumWidth(1, x(235 - 2 * 7 - 20));
}
