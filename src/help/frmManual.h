#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace zovek {

class HelpWindows;
struct ProgramState;

// One topic of the manual's table of contents: its label, the window that shows it, and whether
// choosing it builds that window afresh or only opens it.
struct ManualTopic
{
    int number = 0;
    std::string label;
    std::string window;
    bool reopen = false;
};

// The table of contents as its resource holds it, with the screen's instruction line and 3D
// heading.
struct ManualContents
{
    std::string instruction;
    std::string heading;
    std::vector<ManualTopic> topics; // 1 to 47, in order
};

// Reads topics.tsv (header line first); nullopt with the reason in error when malformed.
std::optional<ManualContents> parseManualContents(std::string_view bytes, std::string &error);

// The manual's table of contents: one option per topic. Choosing one stores its number in
// HelpTopic and opens the topic's window.
class frmManual : public QWidget
{
    Q_OBJECT
public:
    frmManual(HelpWindows &help, ProgramState &state, QWidget *parent = nullptr);

    // Shows the screen, sized and placed, with the Foreword option chosen and no topic opened.
    void Form_Load();
    // What choosing topic n (1 to 47) does.
    void chooseTopic(int n);

    const ManualContents &contents() const { return m_contents; }

    QRadioButton *OptionForeword = nullptr;
    std::vector<QRadioButton *> options; // index n - 1 for topic n
    std::vector<QLabel *> labels;        // likewise
    QLabel *Label44 = nullptr, *Label48 = nullptr;

private:
    HelpWindows &m_help;
    ProgramState &m_state;
    ManualContents m_contents;
    QButtonGroup *m_group = nullptr;
};

} // namespace zovek
