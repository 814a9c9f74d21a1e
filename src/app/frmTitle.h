#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zovek {

// The disclaimer shown before the main screen.
class frmTitle : public QDialog
{
    Q_OBJECT
public:
    explicit frmTitle(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *cmdOK;

public slots:
    void cmdOK_Click();
};

} // namespace zovek
