#pragma once

#include "draw/Canvas.h"
#include "plots/PlanView.h"
#include "plots/frmGraph.h"
#include "plots/frmInput.h"

#include <QPointer>
#include <QWidget>

namespace zovek {

class CanvasWidget;

// The plan view window. Form_Load does the whole work: read the plan file, and for every
// surface record ask for the ranges, draw the mass and offer to print it; it returns when the
// last record is done, after the two-dimensional refusal, or when the error path has finished.
class frmDizi3v : public QWidget, private PlanViewHost
{
    Q_OBJECT
public:
    explicit frmDizi3v(QWidget *parent = nullptr);
    ~frmDizi3v() override;

    // False, doing nothing, while an earlier opening still waits in its dialog.
    bool Form_Load(const GraphContext &context);
    bool isRunning() const { return m_running; }

    const Canvas &canvas() const { return m_canvas; }
    const PlanView &view() const { return m_view; }
    // The range dialog now waiting, if any.
    frmInput *rangeDialog() const { return m_input; }

signals:
    void dialogShown(frmInput *dialog);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void askRanges(PlanRangeAnswers &values, const std::string &post) override;
    void refuse(const std::string &message) override;
    void showViewer() override;
    bool plotDone() override;

    Canvas m_canvas;
    PlanView m_view;
    CanvasWidget *m_picture;
    GraphContext m_context;
    bool m_running = false;
    QPointer<frmInput> m_input;
};

// The "&DIZI3V" button's steps after DataFile is stored: load the plan view (which does all
// its work), show it, close it. False, doing nothing, while a run is still waiting.
bool runPlanView(frmDizi3v &view, const GraphContext &context);

} // namespace zovek
