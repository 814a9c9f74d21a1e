#include "HelpWindow.h"

#include "help/HelpPrinting.h"
#include "input/ProgramState.h"
#include "platform/ui/FormKit.h"
#include "platform/core/Printer.h"
#include "platform/ui/PrintoutNotice.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowGrab.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace zovek {

namespace {

// A colour of the content: #rrggbb or one of the system colours, as this host's palette has them.
QColor colourOf(const std::string &name)
{
    const QPalette pal = QApplication::palette();
    if (name == "windowtext")
        return pal.color(QPalette::Text);
    if (name == "window")
        return pal.color(QPalette::Base);
    if (name == "titletext")
        return pal.color(QPalette::HighlightedText);
    if (name == "white")
        return Qt::white;
    return QColor(q(name));
}

Qt::Alignment alignmentOf(const std::string &align)
{
    if (align == "center")
        return Qt::AlignHCenter | Qt::AlignTop;
    if (align == "right")
        return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

QFont fontOf(const FontSpec &f)
{
    return formFont(q(f.family), f.points, f.bold);
}

// The file's CR LF line ends as the text box keeps them.
QString displayText(const std::string &text)
{
    QString t = q(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// A menu command as the window shows it, for advice to choose it again: its caption without
// the access-key mark.
QString commandName(const QAction *item)
{
    return item ? item->text().remove(QLatin1Char('&')) : QString();
}

} // namespace

struct SvgFigure::Impl
{
    QSvgRenderer renderer;
};

SvgFigure::SvgFigure(const QString &file, QWidget *parent) : QWidget(parent), m(std::make_unique<Impl>())
{
    m->renderer.load(file);
    m->renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

SvgFigure::~SvgFigure() = default;

bool SvgFigure::isValid() const
{
    return m->renderer.isValid();
}

QSize SvgFigure::naturalTwips() const
{
    const QRectF box = m->renderer.viewBoxF();
    return QSize(int(std::lround(box.width())), int(std::lround(box.height())));
}

void SvgFigure::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m->renderer.render(&p, QRectF(rect()));
}

HelpWindow::HelpWindow(HelpRecord record, const QString &folder, const HelpServices &services,
                       const HelpOpening &opening, QWidget *parent)
    : QMainWindow(parent), m_record(std::move(record)), m_services(services), m_opening(opening)
{
    if (m_opening.blank) {
        m_record.caption = m_opening.designCaption.toStdString();
        m_record.title = " ";
        m_record.text.clear();
        m_record.section.clear();
    }
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls(folder);
    buildMenus();
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::buildControls(const QString &folder)
{
    const HelpRecord &r = m_record;
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    // The text box keeps its own field.
    setAreaColour(m_client, colourOf(r.background));

    for (size_t i = 0; i < r.figures.size(); ++i) {
        const FigureSpec &f = r.figures[i];
        auto *image = new SvgFigure(folder + QLatin1Char('/') + q(f.file), m_client);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        if (r.figureAsBackground) {
            // Drawn at its own size from the corner, as a window's background picture is.
            const QSize natural = image->naturalTwips();
            placeTw(image, 0, 0, natural.width(), natural.height());
        } else {
            placeTw(image, f.rect.left, f.rect.top, f.rect.width, f.rect.height);
        }
        images.push_back(image);
    }

    Label1 = new QLabel(QStringLiteral(" "), m_client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    // The chart's title stands in a narrow column beside the figure.
    Label1->setWordWrap(r.variant == HelpRecord::Variant::Chart);
    Label1->setFont(fontOf(r.titleFont));
    Label1->setAlignment(r.titleAlign == "center" ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    setTextColour(Label1, colourOf(r.titleColor));
    setBackColour(Label1, colourOf(r.titleBackground));
    placeTw(Label1, r.titleRect.left, r.titleRect.top, r.titleRect.width, r.titleRect.height);

    for (const OverlayCaption &c : r.captions) {
        const std::string &text = m_opening.siUnits && !c.siText.empty() ? c.siText : c.text;
        auto *label = new QLabel(q(text), m_client);
        label->setObjectName(q(c.name));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(fontOf(c.font));
        label->setAlignment(alignmentOf(c.align));
        setTextColour(label, colourOf(c.color));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeTw(label, c.rect.left, c.rect.top, c.rect.width, c.rect.height);
        figureLabels.push_back(label);
    }

    m_client->installEventFilter(this);
    // A chart is all figure: no text box to show or fit.
    if (r.variant == HelpRecord::Variant::Chart)
        return;

    txtHelp = new QPlainTextEdit(m_client);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setFont(fontOf(r.textFont));
    txtHelp->setReadOnly(!r.editable);
    if (!r.editable)
        txtHelp->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtHelp->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A narrow inner margin, as the designed box had, leaves the texts' longest lines room.
    txtHelp->document()->setDocumentMargin(2);
    setTextColour(txtHelp, Qt::black);
    placeTw(txtHelp, r.textRect.left, r.textRect.top, r.textWidth.value_or(r.textRect.width), r.textRect.height);
    m_textSize = txtHelp->size();
    txtHelp->setFocus();
}

void HelpWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    auto direct = [bar](const char *name, const std::string &caption) { return makeDirectMenu(bar, name, q(caption)); };
    if (m_record.variant != HelpRecord::Variant::Text) {
        if (m_record.variant == HelpRecord::Variant::Figure) {
            mnuPrintText = direct("mnuPrintText", m_record.menuPrintText);
            connect(mnuPrintText, &QAction::triggered, this, &HelpWindow::mnuPrintText_Click);
        }
        mnuPrintFigure = direct("mnuPrintFigure", m_record.menuPrintFigure);
        connect(mnuPrintFigure, &QAction::triggered, this, &HelpWindow::mnuPrintFigure_Click);
    } else {
        mnuPrint = direct("mnuPrint", m_record.menuPrint);
        connect(mnuPrint, &QAction::triggered, this, &HelpWindow::mnuPrintText_Click);
    }
    mnuExit = direct("mnuExit", m_record.menuExit);
    connect(mnuExit, &QAction::triggered, this, &HelpWindow::mnuExit_Click);
}

// The faces that stand in for the designed ones run wider; a title that would be cut off at
// its designed size is set a little smaller instead, down to a size that still reads.
void HelpWindow::fitTitle()
{
    // A wrapping title (the chart's) takes more lines instead.
    if (Label1->wordWrap())
        return;
    Label1->setFont(fontOf(m_record.titleFont));
    fitToLabel(Label1, 8);
}

// Likewise the text: where a line would wrap in the box at the window's opening size, the whole
// text is set a little smaller, so that every line shows as it was laid out.
void HelpWindow::fitText()
{
    QStringList lines = txtHelp->toPlainText().split(QLatin1Char('\n'));
    // Blanks at the end of a line never wrap it.
    for (QString &line : lines)
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    const qreal room = txtHelp->width() - 2 * txtHelp->frameWidth() -
                       txtHelp->verticalScrollBar()->sizeHint().width() - 2 * txtHelp->document()->documentMargin();
    const auto fits = [&](const QFont &f) {
        const QFontMetricsF metrics(f);
        return std::all_of(lines.begin(), lines.end(),
                           [&](const QString &line) { return metrics.horizontalAdvance(line) <= room; });
    };
    txtHelp->setFont(shrunkToFit(fontOf(m_record.textFont), 6, 0.1, fits));
}

void HelpWindow::Form_Load(bool show)
{
    centreWindowTw(this, m_record.width, m_record.height, m_record.shift);
    setWindowTitle(q(m_record.caption));
    Label1->setText(q(m_record.title));
    fitTitle();
    if (txtHelp)
        txtHelp->setPlainText(displayText(m_record.text));
    if (show) {
        this->show();
        if (txtHelp)
            txtHelp->setFocus();
    }
    Form_Resize();
    if (!txtHelp)
        return;
    fitText();
    // The window may be made smaller, but never so low or narrow that the text box lies under the
    // lower edge or loses its scroll bar.
    m_client->setMinimumSize(leastClientSize());
}

QSize HelpWindow::leastClientSize() const
{
    const int frame = 2 * txtHelp->frameWidth();
    const QScrollBar *bar = txtHelp->verticalScrollBar();
    const QFontMetrics metrics(txtHelp->font());
    // A few lines of text beside a scroll bar with both its arrows and a slider.
    const int boxHeight = frame + std::max(bar->minimumSizeHint().height(),
                                           3 * metrics.lineSpacing() + int(2 * txtHelp->document()->documentMargin()));
    const int boxWidth = frame + bar->sizeHint().width() + 12 * metrics.averageCharWidth();
    // Where the box's height follows every size, the allowance under it must fit as well.
    const int below = m_record.threshold ? 0 : twips(m_record.allowance) - txtHelp->y();
    return QSize(txtHelp->x() + boxWidth + twips(m_record.widthAllowance),
                 txtHelp->y() + boxHeight + std::max(0, below));
}

void HelpWindow::Form_Resize()
{
    // A minimized window has no size to fit to; the text box keeps its last one.
    if (isMinimized())
        return;
    const HelpRecord &r = m_record;
    // The chart keeps its figure and labels where they are at any size.
    if (!txtHelp)
        return;
    const int windowHeight = height() * kTwipsPerPixel;
    const int clientWidth = m_client->width() * kTwipsPerPixel;
    const int clientHeight = m_client->height() * kTwipsPerPixel;
    // The fitting proper works on the box's own size, which keeps its height at or below the
    // threshold, its design width where it has one, and its last size where a step would come out
    // negative; a step that fails ends the fitting, as the designed window's did.
    auto fitHeight = [&] {
        if (r.threshold && windowHeight <= *r.threshold)
            return true;
        const int h = clientHeight - r.allowance;
        if (h < 0)
            return false;
        m_textSize.setHeight(twips(h));
        return true;
    };
    auto fitWidth = [&] {
        if (r.textWidth)
            return true;
        const int w = clientWidth - r.widthAllowance;
        if (w < 0)
            return false;
        m_textSize.setWidth(twips(w));
        return true;
    };
    if (r.widthFirst) {
        if (fitWidth())
            fitHeight();
    } else if (fitHeight()) {
        fitWidth();
    }
    // The box shows that size wherever it fits, and otherwise ends at the client area's lower and
    // right edges: in a low or narrow window, or where an allowance is smaller than the box's top,
    // a box kept at its size would reach past them and cut off its scroll bar.
    txtHelp->resize(std::max(0, std::min(m_textSize.width(), m_client->width() - txtHelp->x())),
                    std::max(0, std::min(m_textSize.height(), m_client->height() - txtHelp->y())));
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}

std::string HelpWindow::printSection() const
{
    if (!m_record.section.empty())
        return m_record.section;
    if (m_opening.example) {
        if (m_record.helpTopic)
            return helpSectionNumber(*m_record.helpTopic);
        return m_record.caption;
    }
    if (m_opening.topic)
        return helpSectionNumber(code(*m_opening.topic));
    // A window that names no section of its own takes the topic chosen last.
    const HelpTopicCode last = m_services.state ? m_services.state->HelpTopic : HelpTopicCode::None;
    return helpSectionNumber(code(last));
}

std::string HelpWindow::helpText() const
{
    if (!txtHelp)
        return {};
    QString t = txtHelp->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t.toStdString();
}

void HelpWindow::mnuPrintText_Click()
{
    if (m_record.helpTopic && m_services.state)
        m_services.state->HelpTopic = HelpTopicCode(*m_record.helpTopic);
    Printer *printer = m_services.printer ? m_services.printer() : nullptr;
    if (!printer)
        return;
    const std::string title = Label1->text().toStdString();
    // The input help heads its later pages with the window caption, the other topics with
    // their section number.
    Printout printout(*printer);
    printout.fail(m_record.textPrinting == HelpRecord::TextPrinting::Input
                      ? PrintInputHelp(*printer, title, helpText(), windowTitle().toStdString()).failure
                      : PrintHelpText(*printer, title, helpText(), printSection()).failure);
    const PrintoutEnd end = printout.end();
    if (m_services.prompts)
        tellPrintout(*m_services.prompts, end, QStringLiteral("The text"), commandName(mnuPrint ? mnuPrint : mnuPrintText));
}

void HelpWindow::mnuPrintFigure_Click()
{
    Printer *printer = m_services.printer ? m_services.printer() : nullptr;
    if (!printer)
        return;
    // A maximized or minimized window cannot take the figure band's height, and the chart prints
    // itself at whatever size the user left it: both are printed as they stand.
    const bool resizable = m_record.variant != HelpRecord::Variant::Chart &&
                           !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    // The figure band leaves little or nothing of the text box: below the least size for the print.
    if (resizable && m_record.printHeight) {
        m_client->setMinimumSize(0, 0);
        layout()->activate();
        resize(width(), twips(*m_record.printHeight));
    }
    const WindowImage image = grabWindowImage(m_client);
    Printout printout(*printer);
    printout.send([&] { printer->printWindowImage(image); });
    // Back at the standard height whatever happened, before the printout's notice; the width stays.
    if (resizable) {
        m_client->setMinimumSize(leastClientSize());
        layout()->activate();
        resize(width(), twips(6450));
    }
    const PrintoutEnd end = printout.end();
    if (m_services.prompts)
        tellPrintout(*m_services.prompts, end, QStringLiteral("The figure"), commandName(mnuPrintFigure));
}

void HelpWindow::mnuExit_Click()
{
    close();
}

} // namespace zovek
