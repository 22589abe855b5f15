// The About box: the icon, the program's name and date, a line on what it is and where it is described,
// and an OK button. Shown modally by the About command.
#pragma once

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // The project's web page shown in the box.
    static const char* const kWebAddress;
};
