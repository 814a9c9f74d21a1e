#pragma once

#include "plots/AxisRangeDialog.h"
#include "plots/SectionViewer.h"
#include "plots/ViewerWindow.h"

#include <QPointer>

#include <string>

namespace zovek {

// The section viewer window. Form_Load does the whole work: read the section file, ask for
// the axis ranges, draw each plot and offer to print it; it returns when the last plot is
// done or the error path has finished.
class frmGraph : public ViewerWindow, private SectionViewerHost
{
    Q_OBJECT
public:
    explicit frmGraph(QWidget *parent = nullptr);
    ~frmGraph() override;

signals:
    void dialogShown(QWidget *dialog);

private:
    void load() override;
    void endDialogs() override;
    void askXRange(double &xmi, double &xma, const std::string &post) override;
    void askAxes(float &xmin, float &xmax, float &ymin, float &ymax, float &xdiv, float &ydiv,
                 const std::string &post) override;
    void showViewer() override;
    void plotDone() override;
    bool ended() const override { return closedDuringRun(); }

    SectionViewer m_viewer;
    QPointer<frmGinp1> m_ginp1;
    QPointer<frmGinp2> m_ginp2;
};

} // namespace zovek
