#include "HelpWindows.h"

#include "input/ProgramState.h"
#include "platform/ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zovek {

namespace {

// Multi-topic forms whose opening departs from the plain rule (show the design caption, a blank
// title and no text for a code they do not know).
struct MultiTopicRule
{
    const char *form;
    enum class Source { HelpTopic, InputScreenCode } source;
    bool hiddenOnUnknown;
    const char *designCaption;
};

const MultiTopicRule kRules[] = {
    {"frmHelp", MultiTopicRule::Source::HelpTopic, false, ""},
    {"frmHelp99", MultiTopicRule::Source::HelpTopic, true, ""},
    {"frmHelp3", MultiTopicRule::Source::HelpTopic, false, "Form1"},
    {"frmHelpa", MultiTopicRule::Source::InputScreenCode, false, "Form1"},
    {"frmHelpb", MultiTopicRule::Source::InputScreenCode, false, ""},
};

const MultiTopicRule *ruleOf(const QString &form)
{
    for (const MultiTopicRule &r : kRules)
        if (form == QLatin1String(r.form))
            return &r;
    return nullptr;
}

bool readFile(const QString &path, std::string &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll().toStdString();
    return true;
}

} // namespace

std::optional<HelpRecord> loadHelpFolder(const QString &folder, QString &error)
{
    HelpRecord record;
    std::string bytes, why;
    if (!readFile(folder + QStringLiteral("/window.txt"), bytes)) {
        error = folder + QStringLiteral("/window.txt is missing");
        return std::nullopt;
    }
    if (!parseWindowFile(bytes, record, why)) {
        error = folder + QStringLiteral("/window.txt, ") + QString::fromStdString(why);
        return std::nullopt;
    }
    if (!readFile(folder + QStringLiteral("/text.txt"), record.text)) {
        error = folder + QStringLiteral("/text.txt is missing");
        return std::nullopt;
    }
    if (QFile::exists(folder + QStringLiteral("/captions.tsv"))) {
        if (!readFile(folder + QStringLiteral("/captions.tsv"), bytes) ||
            !parseCaptionsFile(bytes, record.captions, why)) {
            error = folder + QStringLiteral("/captions.tsv, ") + QString::fromStdString(why);
            return std::nullopt;
        }
    }
    for (const FigureSpec &f : record.figures)
        if (!QFile::exists(folder + QLatin1Char('/') + QString::fromStdString(f.file))) {
            error = folder + QLatin1Char('/') + QString::fromStdString(f.file) + QStringLiteral(" is missing");
            return std::nullopt;
        }
    return record;
}

HelpWindows::HelpWindows(HelpServices services, QStringList roots)
    : m_services(std::move(services)), m_roots(std::move(roots))
{}

HelpWindows::~HelpWindows() = default;

QString HelpWindows::folderOf(const QString &id) const
{
    for (const QString &root : m_roots) {
        const QString folder = root + QLatin1Char('/') + id;
        if (QFile::exists(folder + QStringLiteral("/window.txt")))
            return folder;
    }
    return {};
}

std::vector<int> HelpWindows::codesOf(const QString &form) const
{
    std::vector<int> codes;
    const QString prefix = form + QLatin1Char('-');
    for (const QString &root : m_roots)
        for (const QString &name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool ok = false;
            const int code = name.startsWith(prefix) ? name.mid(prefix.size()).toInt(&ok) : 0;
            if (ok && std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        }
    std::sort(codes.begin(), codes.end());
    return codes;
}

HelpWindow *HelpWindows::window(const QString &form) const
{
    const auto it = m_open.find(form);
    return it == m_open.end() ? nullptr : it->second.form();
}

HelpWindow *HelpWindows::open(const QString &form)
{
    if (HelpWindow *w = window(form))
        return w;
    return build(form);
}

HelpWindow *HelpWindows::reopen(const QString &form)
{
    close(form);
    return build(form);
}

HelpWindow *HelpWindows::reopen(const QString &form, ScreenCode screen)
{
    close(form);
    return build(form, screen);
}

void HelpWindows::close(const QString &form)
{
    m_open.erase(form);
}

HelpWindow *HelpWindows::build(const QString &form, std::optional<ScreenCode> givenScreen)
{
    HelpOpening opening;
    opening.siUnits = m_services.siUnits && m_services.siUnits();
    QString id = form;
    bool hidden = false;
    const std::vector<int> codes = codesOf(form);
    if (!codes.empty() && folderOf(form).isEmpty()) {
        const MultiTopicRule *rule = ruleOf(form);
        // The topic's folder is named by the number of its code.
        std::optional<int> number;
        if (givenScreen) {
            number = code(*givenScreen);
        } else if (m_services.state) {
            if (rule && rule->source == MultiTopicRule::Source::InputScreenCode) {
                number = code(m_services.state->InputScreenCode);
            } else {
                opening.topic = m_services.state->HelpTopic;
                number = code(*opening.topic);
            }
        }
        if (number && std::find(codes.begin(), codes.end(), *number) != codes.end()) {
            id = form + QLatin1Char('-') + QString::number(*number);
        } else {
            // The window's design: the layout of its topics, without caption, title or text.
            id = form + QLatin1Char('-') + QString::number(codes.front());
            opening.blank = true;
            opening.designCaption = rule ? QLatin1String(rule->designCaption) : QString();
            hidden = rule && rule->hiddenOnUnknown;
        }
    }

    const QString folder = folderOf(id);
    QString error;
    std::optional<HelpRecord> record =
        folder.isEmpty() ? std::nullopt : loadHelpFolder(folder, error);
    if (!record) {
        if (error.isEmpty())
            error = QStringLiteral("no content for ") + id;
        if (m_services.prompts)
            m_services.prompts->message(QStringLiteral("The window ") + form +
                                        QStringLiteral(" cannot be shown: ") + error);
        return nullptr;
    }
    opening.example = QFileInfo(folder).dir().dirName() == QLatin1String("examples");
    HelpWindow *w = m_open[form].load(new HelpWindow(std::move(*record), folder, m_services, opening));
    w->setObjectName(form);
    w->Form_Load(!hidden);
    return w;
}

} // namespace zovek
