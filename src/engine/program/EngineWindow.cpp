#include "engine/program/EngineWindow.h"

#include "platform/save/NativeName.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace zovek::engine {

// Hands the run's reports from its thread to the window's.
class EngineWindow::Listener : public RunListener
{
public:
    explicit Listener(EngineWindow *w) : m_window(w) {}

    void line(const std::string &text) override
    {
        post([text = shownName(text)](EngineWindow *w) { w->showLine(text); });
    }
    void dataFile(const std::string &path) override
    {
        post([path = shownName(path)](EngineWindow *w) { w->showDataFile(path); });
    }
    void progress(const std::string &text, int done, int total) override
    {
        post([text = shownName(text), done, total](EngineWindow *w) { w->showProgress(text, done, total); });
    }
    bool cancelled() const override { return m_window->m_cancel.load(); }
    // The run waits for the answer; the window's thread asks.
    int chooseMethod(int recommended) override
    {
        int method = recommended;
        EngineWindow *w = m_window;
        QMetaObject::invokeMethod(w, [w, recommended, &method] { method = w->askMethod(recommended); },
                                  Qt::BlockingQueuedConnection);
        return method;
    }

private:
    template <typename F>
    void post(F f)
    {
        // A call still queued when the window is gone is dropped with it.
        EngineWindow *w = m_window;
        QMetaObject::invokeMethod(w, [w, f = std::move(f)] { f(w); }, Qt::QueuedConnection);
    }
    EngineWindow *m_window;
};

EngineWindow::EngineWindow(const QString &argument, Job job, QWidget *parent) : QWidget(parent), m_job(std::move(job))
{
    setObjectName(QStringLiteral("frmEngine"));
    setWindowTitle(QStringLiteral("VIVERODE"));
    lblFile = makeLabel(this, "lblFile", QStringLiteral("Data file: ") + argument, 120, 120, 9360, 480);
    lblFile->setWordWrap(true);
    lblProgress = makeLabel(this, "lblProgress", QStringLiteral("Starting"), 120, 660, 9360, 300);
    barProgress = new QProgressBar(this);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    barProgress->setRange(0, 1);
    barProgress->setValue(0);
    placeTw(barProgress, 120, 990, 9360, 300);
    txtLines = makeNoteBox(this, "txtLines", 120, 1410, 9360, 3840);
    cmdClose = makeButton(this, "cmdClose", QStringLiteral("&Close"), 8160, 5400, 1320, 435);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    setTabChain({cmdClose, txtLines});
    centreWindowTw(this, 9600, 6000);
}

EngineWindow::~EngineWindow() { stop(); }

void EngineWindow::start()
{
    if (running())
        return;
    m_cancel = false;
    cmdClose->setFocus();
    m_worker = std::thread([this] {
        Listener listener(this);
        m_result = m_job(listener);
        QMetaObject::invokeMethod(this, [this] { ended(); }, Qt::QueuedConnection);
    });
}

void EngineWindow::stop()
{
    if (!m_worker.joinable())
        return;
    m_cancel = true;
    m_worker.join();
}

void EngineWindow::closeEvent(QCloseEvent *e)
{
    if (running()) {
        stop();
        m_exitCode = m_result;
    }
    e->accept();
}

void EngineWindow::showDataFile(const QString &path)
{
    lblFile->setText(QStringLiteral("Data file: ") + path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    setWindowTitle(QStringLiteral("VIVERODE - ") + path.mid(slash + 1));
}

void EngineWindow::showLine(const QString &text) { txtLines->appendPlainText(text); }

void EngineWindow::showProgress(const QString &text, int done, int total)
{
    lblProgress->setText(text);
    if (total > 0) {
        barProgress->setRange(0, total);
        barProgress->setValue(std::min(done, total));
    } else {
        barProgress->setRange(0, 0); // a search: its length is not known beforehand
    }
}

int EngineWindow::askMethod(int recommended)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QStringLiteral("The simplified Bishop method (MTHD = 2) does not suit noncircular or composite "
                                   "failure surfaces.  Which method should this run use?"),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("boxMethod"));
    QPushButton *three = box.addButton(QStringLiteral("Original Spencer (MTHD = &3)"), QMessageBox::AcceptRole);
    QPushButton *four = box.addButton(QStringLiteral("Spencer (MTHD = &4)"), QMessageBox::AcceptRole);
    box.setDefaultButton(recommended == 3 ? three : four);
    box.setEscapeButton(recommended == 3 ? three : four);
    box.exec();
    return box.clickedButton() == three ? 3 : 4;
}

void EngineWindow::ended()
{
    // The window may have been closed, and the run waited for, while this call was on its way.
    if (!m_worker.joinable())
        return;
    m_worker.join();
    m_exitCode = m_result;
    const int exitCode = m_exitCode;
    barProgress->setRange(0, 1);
    barProgress->setValue(exitCode == kRunSucceeded ? 1 : 0);
    lblProgress->setText(exitCode == kRunSucceeded ? QStringLiteral("Finished") : QStringLiteral("Stopped"));
    cmdClose->setFocus();
    emit runEnded(exitCode);
}

int runInWindow(const char *program, const std::string &argument, EngineWindow::Job job)
{
    int argc = 1;
    char *argv[] = {const_cast<char *>(program), nullptr};
    QApplication app(argc, argv);
    EngineWindow w(shownName(argument), std::move(job));
    w.show();
    w.start();
    app.exec();
    return w.exitCode();
}

} // namespace zovek::engine
