#include "frmManual.h"

#include "help/HelpWindows.h"
#include "input/ProgramState.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Twips.h"

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QRadioButton>

namespace zovek {

namespace {

std::vector<std::string_view> splitTabs(std::string_view line)
{
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return cells;
        start = tab + 1;
    }
}

// Left column for topics 1 to 24, right column below the 3D heading from topic 35.
int optionLeft(int n)
{
    return n <= 24 ? 120 : 5280;
}
int optionTop(int n)
{
    return 240 * (n <= 24 ? n : n <= 34 ? n - 24 : n - 23);
}

QString optionName(int n)
{
    // Two of the options were named in lower case when the screen was drawn.
    return QString((n == 3 || n == 4) ? "option%1" : "Option%1").arg(n);
}
QString labelName(int n)
{
    // Label44 is the 3D heading, so topic 44's label has a name of its own.
    return n == 44 ? QStringLiteral("Label41a") : QString("Label%1").arg(n);
}

constexpr std::uint32_t kBlue = 0xFF0000, kRed = 0x0000FF;

} // namespace

std::optional<ManualContents> parseManualContents(std::string_view bytes, std::string &error)
{
    ManualContents contents;
    bool header = true;
    int lineNo = 0;
    while (!bytes.empty()) {
        ++lineNo;
        const size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        bytes = lf == std::string_view::npos ? std::string_view{} : bytes.substr(lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::vector<std::string_view> cells = splitTabs(line);
        if (cells.size() != 4) {
            error = "line " + std::to_string(lineNo) + " has " + std::to_string(cells.size()) + " fields, not 4";
            return std::nullopt;
        }
        if (header) {
            header = false;
            continue;
        }
        if (cells[0] == "Label48") {
            contents.instruction = cells[1];
        } else if (cells[0] == "Label44") {
            contents.heading = cells[1];
        } else {
            ManualTopic t;
            t.number = int(contents.topics.size()) + 1;
            if (cells[0] != std::to_string(t.number) || cells[2].empty() ||
                (cells[3] != "open" && cells[3] != "reopen")) {
                error = "line " + std::to_string(lineNo) + " is not topic " + std::to_string(t.number) +
                        " with a window and open or reopen";
                return std::nullopt;
            }
            t.label = cells[1];
            t.window = cells[2];
            t.reopen = cells[3] == "reopen";
            contents.topics.push_back(std::move(t));
        }
    }
    if (contents.topics.size() != 47) {
        error = "it holds " + std::to_string(contents.topics.size()) + " topics, not 47";
        return std::nullopt;
    }
    return contents;
}

frmManual::frmManual(HelpWindows &help, ProgramState &state, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      m_help(help), m_state(state)
{
    setObjectName(QStringLiteral("frmManual"));
    setWindowTitle(QStringLiteral(" Manual Screen"));
    setAutoFillBackground(true);

    QFile file(QStringLiteral(":/manual/topics.tsv"));
    std::string error = "it cannot be read";
    std::optional<ManualContents> read;
    if (file.open(QIODevice::ReadOnly))
        read = parseManualContents(file.readAll().toStdString(), error);
    // The table is built into the program; a broken one is a build fault, shown as empty labels.
    if (read)
        m_contents = std::move(*read);
    else
        qWarning("The manual's table of contents is unusable: %s", error.c_str());

    m_group = new QButtonGroup(this);
    auto makeOption = [this](const QString &name, int left, int top) {
        auto *o = new QRadioButton(this);
        o->setObjectName(name);
        o->setGeometry(twipsRect(left, top, 255, 255));
        m_group->addButton(o);
        return o;
    };
    const QFont face = formFont(QStringLiteral("MS Sans Serif"), 7.8, true);
    OptionForeword = makeOption(QStringLiteral("OptionForeword"), 120, 0);
    Label48 = makeLabel(this, "Label48", q(m_contents.instruction), 480, 0, 4215, 255, kRed);
    Label48->setFont(face);
    Label44 = makeLabel(this, "Label44", q(m_contents.heading), 5280, 2640, 3855, 255, kRed);
    Label44->setFont(formFont(QStringLiteral("MS Sans Serif"), 9.6, true));

    for (int n = 1; n <= 47; ++n) {
        QRadioButton *o = makeOption(optionName(n), optionLeft(n), optionTop(n));
        const std::string text = size_t(n) <= m_contents.topics.size() ? m_contents.topics[size_t(n - 1)].label : "";
        const int left = optionLeft(n) + 360;
        // A label runs to the next column or to the window's edge.
        const int width = (n <= 24 ? 5280 : 9750 - 60) - left - 60;
        QLabel *l = makeLabel(this, labelName(n).toLatin1().constData(), q(text), left, optionTop(n), width, 255,
                              kBlue);
        l->setFont(face);
        l->setTextFormat(Qt::PlainText);
        options.push_back(o);
        labels.push_back(l);
        // A click, the space bar or an arrow key all report a chosen option this way.
        connect(o, &QRadioButton::clicked, this, [this, n] { chooseTopic(n); });
    }
    // Keyboard order: the Foreword option first, then the topics in order.
    QWidget *previous = OptionForeword;
    for (QRadioButton *o : options) {
        setTabOrder(previous, o);
        previous = o;
    }
}

void frmManual::Form_Load()
{
    centreWindowTw(this, 9750, 6650, -200);
    setFixedSize(size());
    OptionForeword->setChecked(true);
    show();
    OptionForeword->setFocus();
}

void frmManual::chooseTopic(int n)
{
    if (n < 1 || size_t(n) > m_contents.topics.size())
        return;
    const ManualTopic &topic = m_contents.topics[size_t(n - 1)];
    m_state.HelpTopic = manualTopic(n);
    const QString form = q(topic.window);
    if (topic.reopen)
        m_help.reopen(form);
    else
        m_help.open(form);
}

} // namespace zovek
