#include "aboutdlg.h"

#include <QLabel>
#include <QPushButton>

#include "appicon.h"

const char* const CAboutDlg::kWebAddress = "https://brontium.example.org/";

namespace {

// Dialog units of the original layout to pixels (an 8-point dialog font: 6 x 13 pixel base units).
QRect FromDialogUnits(int x, int y, int w, int h) {
    return QRect(x * 6 / 4, y * 13 / 8, w * 6 / 4, h * 13 / 8);
}

// The box's texts: text, place and alignment.
struct AboutText {
    const char* text;
    int x, y, w, h;
    Qt::Alignment align;
};

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Brontium"));
    setFixedSize(FromDialogUnits(0, 0, 235, 121).size());

    auto* icon = new QLabel(this);
    const QRect iconRect = FromDialogUnits(7, 7, 20, 20);
    icon->setGeometry(iconRect);
    icon->setPixmap(BrontiumIcon().pixmap(32, 32));

    const AboutText texts[] = {
        {"Brontium Simulator : May 2016", 58, 15, 149, 8, Qt::AlignHCenter},
        {"This is a simulator environment for the Brontium.", 26, 35, 192, 12, Qt::AlignLeft},
        {"A description may be found at:", 26, 46, 161, 8, Qt::AlignLeft},
        {kWebAddress, 44, 63, 146, 8, Qt::AlignHCenter},
    };
    for (const AboutText& t : texts) {
        auto* label = new QLabel(QString::fromLatin1(t.text), this);
        label->setGeometry(FromDialogUnits(t.x, t.y, t.w, t.h));
        label->setAlignment(t.align | Qt::AlignTop);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(FromDialogUnits(92, 89, 50, 16));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
