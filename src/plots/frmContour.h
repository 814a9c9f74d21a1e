#pragma once

#include "draw/Canvas.h"
#include "plots/ContourViewer.h"
#include "plots/ViewerWindow.h"

#include <string>

class QPlainTextEdit;

namespace zovek {

// The contour view window. Form_Load does the whole work: read the contour file, ask for each
// case's interval, draw its contours and offer to print them; it returns when the last case is
// done or the view gives up. The window keeps its drawing, so whatever covers it meanwhile
// spoils neither the screen nor the printout.
class frmContour : public ViewerWindow, private ContourViewerHost
{
    Q_OBJECT
public:
    explicit frmContour(QWidget *parent = nullptr);
    ~frmContour() override;

    const ContourViewer &viewer() const { return m_viewer; }

    QPlainTextEdit *txtCont;

private:
    void load() override;
    std::optional<std::string> askInterval(const std::string &preset) override;
    std::string decimalSeparator() const override;
    void setNote(const std::string &text) override;
    void caseDone() override;
    bool ended() const override { return closedDuringRun(); }

    ContourViewer m_viewer;
};

} // namespace zovek
