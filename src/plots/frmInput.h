#pragma once

#include "plots/AxisRangeDialog.h"

namespace zovek {

// "DIZI3V INPUT BOX": the plan view's ranges and division counts, as 32-bit floats. OK and the
// close box end the wait only for answers that can be drawn; otherwise a message says what to
// correct and the dialog stays.
class frmInput : public AxisRangeDialog
{
    Q_OBJECT
public:
    explicit frmInput(QWidget *parent = nullptr);
    void Form_Load() override;

    float Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0, Xdiv = 0, Ydiv = 0;
    QString Post;

    QLineEdit *txtXmin, *txtXmax, *txtYmax, *txtXdiv, *txtYdiv, *txtYmin;
    QPlainTextEdit *txtPost;
    QLabel *lblXmin, *lblXmax, *lblYmax, *lblXdiv, *lblYdiv, *lblYmin, *Label1;
    QPushButton *cmdDraw;
    QPushButton *okButton() const override { return cmdDraw; }

public slots:
    void cmdDraw_Click();

protected:
    std::vector<NamedBox> valueBoxes() const override;
    bool answersAccepted() override;
};

} // namespace zovek
