#pragma once

#include "draw/Canvas.h"
#include "plots/PlanView.h"
#include "plots/ViewerWindow.h"
#include "plots/frmInput.h"

#include <QPointer>

namespace zovek {

// The plan view window. Form_Load does the whole work: read the plan file, and for every
// surface record ask for the ranges, draw the mass and offer to print it; it returns when the
// last record is done, after the two-dimensional refusal, or when the error path has finished.
class frmDizi3v : public ViewerWindow, private PlanViewHost
{
    Q_OBJECT
public:
    explicit frmDizi3v(QWidget *parent = nullptr);
    ~frmDizi3v() override;

    const PlanView &view() const { return m_view; }
    // The range dialog now waiting, if any.
    frmInput *rangeDialog() const { return m_input; }

signals:
    void dialogShown(frmInput *dialog);

private:
    void load() override;
    void endDialogs() override;
    void askRanges(PlanRangeAnswers &values, const std::string &post) override;
    void refuse(const std::string &message) override;
    void showViewer() override;
    bool plotDone() override;
    bool ended() const override { return closedDuringRun(); }

    PlanView m_view;
    QPointer<frmInput> m_input;
};

} // namespace zovek
